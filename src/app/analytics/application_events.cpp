/*
 * Builds the JSON bodies of the app's start and end events. `body` adds the device facts and the
 * event's own fields to its `data` map and then writes the map out, so these values are read when
 * the message is sent and not when it is queued. It changes the event it is called on;
 * `sendPending` calls it once per message.
 */
#include "app/analytics/application_events.h"

#include <cmath>

#include "content/localization/text_localization.h"
#include "core/platform/client_version.h"
#include "core/platform/device_identity.h"
#include "engine/device/application.h"
#include "engine/device/system_info.h"
#include "engine/time/time.h"
#include "net/analytics/analytics_singleton.h"
#include "net/json/json.h"

namespace kvr::app {

using namespace engine;

namespace {

/// The codec writes a boxed value only when its type has been described.
template <class Enum>
Value enumValue(Enum value) {
    (void)TypeOf<Enum>();
    return Value::Of(value);
}

void addDeviceFacts(Value::Map& data) {
    const SystemInfo& system = SystemInfo::Current();
    data.Add("device_id", core::DeviceUniqueIdentifier::ID());
    data.Add("os", system.operatingSystem);
    data.Add("memory_size", system.systemMemoryMB);
    data.Add("device_type", enumValue(DeviceTypeOf(Application::Platform())));
    data.Add("device_model", system.deviceModel);
    data.Add("language", enumValue(content::TextLocalization::SystemLocale()));
    data.Add("client_version", core::ClientVersion::Version());
}

}  // namespace

std::string AnalyticsApplicationStart::url(const net::IAnalyticsManager& manager) const {
    return manager.URL();
}

std::string AnalyticsApplicationStart::body(const net::IAnalyticsManager& manager) {
    // No timestamp is added here: `OnStart` already put one in `data`, so a late send still
    // carries the time of the start.
    addDeviceFacts(data);
    data.Add("eventName", "ApplicationStart");
    data.Add("game", manager.game());
    return net::JSON::ToJSON(data);
}

std::string AnalyticsApplicationEnd::url(const net::IAnalyticsManager& manager) const {
    return manager.URL();
}

std::string AnalyticsApplicationEnd::body(const net::IAnalyticsManager& manager) {
    addDeviceFacts(data);
    // Whole seconds, as text: 12.6 becomes "13".
    data.Add("session_length", std::to_string(std::llrint(Time::RealSinceStart())));
    // The time of building the body, sent as text, whereas the start event's timestamp is handed
    // over as a number.
    data.Add("timestamp", std::to_string(Time::LocalMilliseconds()));
    data.Add("eventName", "ApplicationEnd");
    data.Add("game", manager.game());
    return net::JSON::ToJSON(data);
}

}  // namespace kvr::app
