/*
 * Logs in with a fixed exchange of messages: announce the auth type, be asked for the user name,
 * request the salt, then send the digest. Each step blocks on the session's next message, so the
 * order of writes and reads must match the server's. A refusal ends in a stored verdict and false,
 * while an unexpected message throws.
 */
#include "net/login/digest_authenticator.h"

#include "engine/crypto/digest.h"
#include "engine/crypto/encoding.h"
#include "net/wire/outgoing.h"

namespace kvr::net {

using namespace engine;

namespace {

template <class T>
std::shared_ptr<T> expect(const MessagePtr& message) {
    // The cast of a null message gives null too, so a missing answer also ends in the exception.
    if (auto expected = std::dynamic_pointer_cast<T>(message)) return expected;
    throw Exception("Unexpected response: " + core::ToText(message));
}

bool isRefusal(const MessagePtr& message) {
    return std::dynamic_pointer_cast<AuthenticationFailed>(message) ||
           std::dynamic_pointer_cast<AuthenticationError>(message);
}

}  // namespace

bool DigestAuthenticator::Authenticate(HeskSession& session, const ICredentials& credentials) {
    // The static type of *own selects the overload below, not this one again.
    if (const auto* own = dynamic_cast<const IDigestCredentials*>(&credentials)) return Authenticate(session, *own);
    throw ArgumentException(core::Format("Credentials {0} cannot be used for Digest.", typeid(credentials)));
}

bool DigestAuthenticator::Authenticate(HeskSession& session, const IDigestCredentials& credentials) {
    requireAuthType(session, AuthType);
    session.Write(Outgoing::StartAuthentication(AuthType));
    expect<RequestedUsername>(session.Read());

    const auto saltRequest = std::make_shared<RequestSaltForUser>();
    saltRequest->Username = credentials.Username();
    session.Write(saltRequest);
    const MessagePtr answer = session.Read();
    // Checked before the salt is expected, since expect would turn a refusal into an exception and
    // no verdict would be stored.
    if (isRefusal(answer)) return conclude(session, answer);

    const auto proof = std::make_shared<AuthenticateDigest>();
    proof->Username = credentials.Username();
    proof->Digest = getDigest(expect<DigestSalt>(answer)->Salt.value_or(""), credentials.Password());
    session.Write(proof);
    return conclude(session, session.Read());
}

std::string DigestAuthenticator::getDigest(const std::string& salt, const std::string& password) {
    // Password "pw" with salt "ab" hashes "pw:ab". The 20 bytes of SHA-1 become 40 hex digits.
    return ToHex(Sha1(password + ":" + salt));
}

}  // namespace kvr::net
