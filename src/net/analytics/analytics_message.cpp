/*
 * Builds the text of an analytics event by adding closing keys to the event's own map and turning
 * that into JSON.
 */
#include "net/analytics/analytics_message.h"

#include "core/platform/device_identity.h"
#include "engine/crypto/encoding.h"
#include "net/analytics/analytics_singleton.h"
#include "net/json/json.h"

namespace kvr::net {

std::string IAnalyticsMessage::EncodeTo64(std::string_view text) {
    return engine::ToBase64(text);
}

BaseAnalyticsMessage::BaseAnalyticsMessage(std::string eventName, std::optional<engine::Value::Map> data)
    : eventName(std::move(eventName)), data(std::move(data)) {}

std::string BaseAnalyticsMessage::url(const IAnalyticsManager& manager) const {
    return manager.URL();
}

std::string BaseAnalyticsMessage::body(const IAnalyticsManager& manager) {
    if (!data) return "";
    data->Add("eventName", eventName);
    data->Add("game", manager.game());
    return JSON::ToJSON(*data);
}

std::string ClientAnalyticsMessage::body(const IAnalyticsManager& manager) {
    // Added before the base method runs, as that turns the map into text: a map with "level" gains
    // "deviceId", then "eventName" and "game". Without a map the base still answers with an empty
    // body.
    if (data) data->Add("deviceId", core::DeviceUniqueIdentifier::ID());
    return BaseAnalyticsMessage::body(manager);
}

}  // namespace kvr::net
