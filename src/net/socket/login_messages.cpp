#include "net/socket/login_messages.h"

#include "core/text/to_text.h"
#include "engine/types/type_registry.h"

namespace kvr::net {

using engine::Type;

void RequestSaltForUser::Describe(Type<RequestSaltForUser>& type) {
    type.Base<NetworkMessageEvent>().Field("username", &RequestSaltForUser::Username);
}

void DigestSalt::Describe(Type<DigestSalt>& type) {
    type.Base<NetworkMessageEvent>().Field("salt", &DigestSalt::Salt);
}

void AuthenticateDigest::Describe(Type<AuthenticateDigest>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("username", &AuthenticateDigest::Username)
        .Field("digest", &AuthenticateDigest::Digest);
}

void AuthenticateWithPlatformToken::Describe(Type<AuthenticateWithPlatformToken>& type) {
    type.Base<NetworkMessageEvent>().Field("accountData", &AuthenticateWithPlatformToken::AccountData);
}

void AuthenticationFailed::Describe(Type<AuthenticationFailed>& type) {
    type.Base<AuthenticationResultMessage>().Field("reason", &AuthenticationFailed::Reason);
}

void AuthenticationError::Describe(Type<AuthenticationError>& type) {
    type.Base<AuthenticationResultMessage>().Field("reason", &AuthenticationError::Reason);
}

AuthenticationResult AuthenticationResult::FromMessage(const MessagePtr& message) {
    AuthenticationResult result{std::dynamic_pointer_cast<AuthenticationSuccessful>(message),
                                std::dynamic_pointer_cast<AuthenticationFailed>(message),
                                std::dynamic_pointer_cast<AuthenticationError>(message)};
    if (!result.Success && !result.Failure && !result.Error)
        throw engine::ArgumentException("Unexpected msg: " + core::ToText(message));
    return result;
}

void RegisterLoginTypes() {
    using engine::Types::Register;
    Register<RequestedUsername, RequestSaltForUser, DigestSalt, AuthenticateDigest>();
    Register<RequestAuthToken, AuthenticateWithPlatformToken>();
    Register<AuthenticationFailed, AuthenticationError>();
}

}  // namespace kvr::net
