#include "net/wire/outgoing.h"

#include "core/text/to_text.h"
#include "engine/device/application.h"

namespace kvr::net::Outgoing {

using engine::Value;

namespace {

Value envelope(const char* name, Value value) {
    return Value::Map{{"name", name}, {"value", std::move(value)}};
}

}  // namespace

Value RequestSession(const std::string& hostname, content::Locale countryCode, Value::Map clientParameters) {
    const Value connectionInfo = Value::Map{{"hostName", hostname},
                                            {"countryCode", core::ToText(countryCode)},
                                            {"clientParameters", std::move(clientParameters)}};
    return envelope("RequestSession", Value::Map{{"connectionInfo", connectionInfo}});
}

Value RequestSession(content::Locale countryCode, const std::string& clientVersion,
                     const Value::Map& clientParameters) {
    Value::Map parameters{{"clientVersion", clientVersion}, {"clientPlatform", engine::Application::PlatformName()}};
    for (const auto& [key, value] : clientParameters) parameters[key] = value;
    return RequestSession("foo", countryCode, std::move(parameters));
}

Value ReconnectSession(const std::string& session) {
    return envelope("ReconnectSession", Value::Map{{"session", session}});
}

Value RequestLogin() {
    return envelope("RequestLogin", nullptr);
}

Value StartAuthentication(const std::string& authType) {
    return envelope("StartAuthentication", Value::Map{{"authType", authType}});
}

}  // namespace kvr::net::Outgoing
