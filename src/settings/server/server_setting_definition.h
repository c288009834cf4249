#pragma once

#include <memory>
#include <utility>

#include "settings/base/stored_setting.h"

namespace kvr::settings {

/// Hears of every server setting's key, for an edition that wants to check that they differ.
class IUniqueKeyRegistry {
public:
    virtual ~IUniqueKeyRegistry() = default;

    /// The definition is still being built, so it can be noted but not used.
    virtual void registerKey(int key, ISettingDefinition& setting) = 0;
};

/// Names one entry of the account's settings on the game server. `PrefsManager` does not know it.
class ServerSettingDefinition : public virtual ISettingDefinition {
public:
    int Key() const { return key; }

protected:
    /// The registry may be null.
    ServerSettingDefinition(int key, IUniqueKeyRegistry* keyRegistry);

private:
    int key;
};

template <class T>
class ServerSettingDefinitionOf : public ServerSettingDefinition, public StoredSettingDefinition<T> {
protected:
    ServerSettingDefinitionOf(int key, T defaultValue, IUniqueKeyRegistry* keyRegistry)
        : ServerSettingDefinition(key, keyRegistry), StoredSettingDefinition<T>(std::move(defaultValue)) {}
};

/// Kept as 1 or 0; any number but 0 reads as true. Its first use throws when the scene has no storage.
class BoolServerSettingDefinition final : public ServerSettingDefinitionOf<bool> {
public:
    BoolServerSettingDefinition(int key, bool defaultValue, IUniqueKeyRegistry* keyRegistry = nullptr)
        : ServerSettingDefinitionOf(key, defaultValue, keyRegistry) {}

private:
    std::shared_ptr<StoredSetting<bool>> createSetting() const override;
};

}  // namespace kvr::settings
