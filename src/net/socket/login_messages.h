#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/localization/localizable_text.h"
#include "net/account/account_messages.h"

namespace kvr::net {

struct RequestedUsername : NetworkMessageEvent {};

struct RequestSaltForUser : NetworkMessageEvent {
    static void Describe(engine::Type<RequestSaltForUser>& type);

    std::string Username;
};

struct DigestSalt : NetworkMessageEvent {
    static void Describe(engine::Type<DigestSalt>& type);

    std::optional<std::string> Salt;
};

struct AuthenticateDigest : NetworkMessageEvent {
    static void Describe(engine::Type<AuthenticateDigest>& type);

    std::string Username;
    std::string Digest;
};

struct RequestAuthToken : NetworkMessageEvent {};

struct AuthenticateWithPlatformToken : NetworkMessageEvent {
    static void Describe(engine::Type<AuthenticateWithPlatformToken>& type);

    engine::Value::Map AccountData;
};

struct AuthenticationFailed : AuthenticationResultMessage {
    static void Describe(engine::Type<AuthenticationFailed>& type);

    core::LocalizableTextPtr Reason;
};

struct AuthenticationError : AuthenticationResultMessage {
    static void Describe(engine::Type<AuthenticationError>& type);

    core::LocalizableTextPtr Reason;
};

/// How a login ended. Exactly one of the three messages is set.
struct AuthenticationResult {
    /// Throws `ArgumentException` for any other message, and for none.
    static AuthenticationResult FromMessage(const MessagePtr& message);

    bool Succeeded() const { return Success != nullptr; }

    std::shared_ptr<AuthenticationSuccessful> Success;
    std::shared_ptr<AuthenticationFailed> Failure;
    std::shared_ptr<AuthenticationError> Error;
};

void RegisterLoginTypes();

}  // namespace kvr::net
