/*
 * Runs the platform login as a fixed exchange: name the method, wait for the server's token
 * request, send the token, and let conclude turn the result message into the returned bool.
 */
#include "net/login/platform_authenticator.h"

#include "net/wire/outgoing.h"

namespace kvr::net {

using engine::Value;

bool PlatformAuthenticator::authenticate(HeskSession& session, const IPlatformCredentials& credentials) {
    session.Write(Outgoing::StartAuthentication(AuthType));
    waitForMessage<RequestAuthToken>(session);

    const auto answer = std::make_shared<AuthenticateWithPlatformToken>();
    // The token text has to parse to a JSON object, because the message carries a map.
    answer->AccountData = Value::FromJson(credentials.Token()).As<Value::Map>();
    session.Write(answer);
    return conclude(session, waitForMessage<AuthenticationResultMessage>(session));
}

}  // namespace kvr::net
