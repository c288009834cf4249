#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "core/models/versioned_model.h"
#include "settings/base/setting.h"

namespace kvr::settings {

/// A value from the configuration, looked up at every read. It can be overridden until the app ends, never saved.
template <class T>
class ConfigSetting final : public ISessionWritableSettingOf<T> {
public:
    using Load = std::function<std::optional<T>()>;

    ConfigSetting(T defaultValue, Load load) : defaultValue(std::move(defaultValue)), load(std::move(load)) {}

    T Get() const override {
        if (sessionAlteredValue) return *sessionAlteredValue;
        T value = load().value_or(defaultValue);
        if (cachedValue && *cachedValue != value) changes.Mark();
        return cachedValue.emplace(std::move(value));
    }

    void SetWithoutSave(T value) override {
        if (sessionAlteredValue && *sessionAlteredValue == value) return;
        sessionAlteredValue.emplace(std::move(value));
        changes.Mark();
    }

    void DeleteWithoutSave() override {
        if (std::exchange(sessionAlteredValue, std::nullopt)) changes.Mark();
    }

    /// Reads the value first, so that a change of the file counts in the read that notices it.
    std::uint64_t Version() override {
        Get();
        return changes.Version();
    }

private:
    struct Changes : core::VersionedModel {
        void Mark() { markDirty(); }
    };

    T defaultValue;
    Load load;
    std::optional<T> sessionAlteredValue;
    mutable std::optional<T> cachedValue;
    mutable Changes changes;
};

}  // namespace kvr::settings
