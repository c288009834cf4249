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

    bool TempExists() { return loaded().temporary.has_value(); }
    /// The temporary value, else the default.
    const T& Value() { return TempExists() ? *states->temporary : defaultValue; }
    void SetValue(T value) { assign(loaded().temporary, std::optional<T>(std::in_place, std::move(value))); }
    void Delete() { assign(loaded().temporary, std::nullopt); }

    bool StoredExists() { return loaded().stored.has_value(); }
    const T& StoredValue() {
        if (StoredExists()) return *states->stored;
        throw engine::InvalidOperationException("Operation is not valid due to the current state of the object.");
    }

    bool HasUnsavedChange() { return !data::SameValue(loaded().temporary, loaded().stored); }
    void Revert() { assign(loaded().temporary, loaded().stored); }
    /// For the owner, once it has written the store.
    void Commit() { assign(loaded().stored, loaded().temporary); }

    /// Forgets both states; the next access reads the store again.
    void Clear() {
        if (std::exchange(states, std::nullopt)) markDirty();
    }

private:
    struct States {
        std::optional<T> temporary;
        std::optional<T> stored;
    };

    States& loaded() {
        if (!states) {
            const std::optional<T> stored = loadFromStorage();
            states = States{stored, stored};
        }
        return *states;
    }

    void assign(std::optional<T>& state, const std::optional<T>& value) {
        if (data::StoreIfChanged(state, value)) markDirty();
    }

    Load loadFromStorage;
    T defaultValue;
    std::optional<States> states;
};

}  // namespace kvr::settings
