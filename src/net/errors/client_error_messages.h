#pragma once

#include <exception>
#include <optional>

#include "core/ids/guid.h"
#include "core/localization/localizable_text.h"
#include "net/json/network_message_event.h"

namespace kvr::net {

/// A report of a fault in the client, for the server to keep.
struct LogClientError : NetworkMessageEvent {
    using Details = engine::OrderedMap<std::string, std::string>;

    static void Describe(engine::Type<LogClientError>& type);

    /// Both do nothing without an active session.
    static void SendException(const std::exception_ptr& exception);
    static void SendError(std::string reason, std::string stackTrace, std::string additionalInfo);

    LogClientError() = default;
    /// Draws a new `LogID`.
    LogClientError(std::string name, std::string reason, Details debugInfo = {}, bool isUserData = false);

    std::string Name;
    std::string Reason;
    bool UserData = false;
    Details DebugInfo;
    core::Guid LogID;
};

/// The server has stored a report.
struct LoggedClientError : NetworkMessageEvent {
    static void Describe(engine::Type<LoggedClientError>& type);

    core::Guid LogID;
};

/// The server requires a newer client.
struct UpgradeClient : NetworkMessageEvent {
    static void Describe(engine::Type<UpgradeClient>& type);

    core::LocalizableTextPtr Reason;
};

/// The account has signed in elsewhere, which ends this session.
struct AccountDuplicateLogin : NetworkMessageEvent {};

}  // namespace kvr::net
