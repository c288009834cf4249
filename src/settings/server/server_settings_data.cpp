/*
 * Looks settings up in the map that the attribute currently holds, and treats an absent map like
 * one without entries.
 */
#include "settings/server/server_settings_data.h"

#include <utility>

#include "engine/base/exceptions.h"

namespace kvr::settings {

ServerSettingsData::ServerSettingsData(Attribute attribute) : attribute(std::move(attribute)) {
    if (!this->attribute) throw engine::ArgumentNullException("attribute");
}

std::optional<int> ServerSettingsData::TryGetValue(int key) const {
    const auto& map = attribute->Value();
    // Null stands for an absent map or key alike; a stored 0 still comes back as a value.
    const int* value = map ? map->TryGet(key) : nullptr;
    return value ? std::optional(*value) : std::nullopt;
}

AccountSettingsMap ServerSettingsData::GetAll() const {
    const auto& map = attribute->Value();
    return map ? *map : AccountSettingsMap();
}

}  // namespace kvr::settings
