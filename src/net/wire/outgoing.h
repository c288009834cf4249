#pragma once

#include <string>

#include "content/localization/text_localization.h"
#include "engine/base/value.h"

/// The messages that control a session, built whole with their envelopes.
namespace kvr::net::Outgoing {

engine::Value RequestSession(const std::string& hostname, content::Locale countryCode,
                             engine::Value::Map clientParameters);
/// Sends the version and this platform's name among the parameters, unless those have the same keys.
engine::Value RequestSession(content::Locale countryCode, const std::string& clientVersion,
                             const engine::Value::Map& clientParameters);
engine::Value ReconnectSession(const std::string& session);
engine::Value RequestLogin();
engine::Value StartAuthentication(const std::string& authType);

}  // namespace kvr::net::Outgoing
