#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "core/models/versioned_model.h"
#include "data/models/same_value.h"
#include "engine/base/exceptions.h"

namespace kvr::settings {

/// The two states of a persisted setting: the temporary value that the app reads and edits, and the value that the
/// store is known to hold. It reads the store once, at the first access, and never writes it.
template <class T>
class SettingCache final : public core::VersionedModel {
public:
    using Load = std::function<std::optional<T>()>;

    SettingCache(Load loadFromStorage, T defaultValue)
        : loadFromStorage(std::move(loadFromStorage)), defaultValue(std::move(defaultValue)) {}

    bool TempExists() { return loaded().tempExists; }
    /// The temporary value, else the default.
    const T& Value() { return TempExists() ? states->value : defaultValue; }
    void SetValue(T value) {
        States& state = loaded();
        if (state.tempExists && data::SameValue(state.value, value)) return;
        state.value = std::move(value);
        state.tempExists = true;
        markDirty();
    }
    /// Drops the temporary value; its content stays behind for `Revert` and `Commit` to compare.
    void Delete() {
        if (std::exchange(loaded().tempExists, false)) markDirty();
    }

    bool StoredExists() { return loaded().storedExists; }
    const T& StoredValue() {
        if (StoredExists()) return states->storedValue;
        throw engine::InvalidOperationException("Operation is not valid due to the current state of the object.");
    }

    /// Whether the store holds something other than the temporary state.
    bool HasUnsavedChange() {
        const States& state = loaded();
        if (state.tempExists != state.storedExists) return true;
        return state.tempExists && !data::SameValue(state.value, state.storedValue);
    }
    void Revert() {
        States& state = loaded();
        copyIfChanged(state.storedExists, state.storedValue, state.tempExists, state.value);
    }
    /// For the owner, once it has written the store.
    void Commit() {
        States& state = loaded();
        copyIfChanged(state.tempExists, state.value, state.storedExists, state.storedValue);
    }

    /// Forgets both states; the next access reads the store again.
    void Clear() {
        if (std::exchange(states, std::nullopt)) markDirty();
    }

private:
    /// Each state is a flag and a content; the content outlives the flag, as an absent state keeps what it held.
    struct States {
        bool tempExists = false;
        T value{};
        bool storedExists = false;
        T storedValue{};
    };

    States& loaded() {
        if (!states) {
            std::optional<T> stored = loadFromStorage();
            States loading;
            loading.storedExists = loading.tempExists = stored.has_value();
            if (stored) loading.storedValue = std::move(*stored);
            loading.value = loading.storedValue;
            states = std::move(loading);
        }
        return *states;
    }

    /// Absent states still compare their leftover contents, so copying one may mark a change that `Value` hides.
    void copyIfChanged(bool fromExists, const T& from, bool& toExists, T& to) {
        if (fromExists == toExists && data::SameValue(to, from)) return;
        toExists = fromExists;
        to = from;
        markDirty();
    }

    Load loadFromStorage;
    T defaultValue;
    std::optional<States> states;
};

}  // namespace kvr::settings
