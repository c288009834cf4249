/*
 * Registers a server setting's key on construction, and builds the boolean setting with a
 * translator between bool and int.
 */
#include "settings/server/server_setting_definition.h"

#include "settings/server/server_setting.h"

namespace kvr::settings {

ServerSettingDefinition::ServerSettingDefinition(int key, IUniqueKeyRegistry* keyRegistry) : key(key) {
    if (keyRegistry) keyRegistry->registerKey(key, *this);
}

std::shared_ptr<StoredSetting<bool>> BoolServerSettingDefinition::createSetting() const {
    // A stored 2 loads as true, but saving true writes 1.
    ServerSettingTranslator<bool> translator(
        ServerSettingStorage::Find(), [](int stored) { return stored != 0; }, [](bool value) { return value ? 1 : 0; });
    return std::make_shared<ServerSetting<bool>>(Key(), Default(), std::move(translator));
}

}  // namespace kvr::settings
