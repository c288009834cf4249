/*
 * Collects an event's fields at construction and turns them into text when `body` is called, which
 * leaves the map unchanged. The time sent is therefore that of construction, however late the
 * message goes out.
 */
#include "app/analytics/standard_analytics_message.h"

#include "app/preferences/prefs.h"
#include "engine/network/url.h"
#include "engine/time/time.h"
#include "net/analytics/analytics_singleton.h"
#include "net/json/json.h"

namespace kvr::app {

using namespace engine;

StandardAnalyticsMessage::StandardAnalyticsMessage(const std::string& eventName, const Value::Map& values,
                                                   const std::string& game)
    : data{{"game", game},
           {"clientOccurred", Time::LocalMilliseconds()},
           {"eventName", eventName},
           {"environment", Value::Of(Prefs::Get().Environment.Get())}} {
    // The four fixed fields are in place by now, so a value named "game", for example, makes the
    // constructor throw.
    updateData(values);
}

void StandardAnalyticsMessage::updateData(const Value::Map& more) {
    for (const auto& [key, value] : more) data.Add(key, value);
}

std::string StandardAnalyticsMessage::url(const net::IAnalyticsManager& manager) const {
    return manager.URL();
}

std::string StandardAnalyticsMessage::body(const net::IAnalyticsManager& /*manager*/) {
    return EscapeUrl(net::JSON::ToJSON(data));
}

}  // namespace kvr::app
