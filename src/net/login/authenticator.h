#pragma once

#include <string>

#include "core/text/format.h"
#include "net/socket/hesk_session.h"

namespace kvr::net {

/// Error texts name the class of credentials, never their content.
class ICredentials {
public:
    virtual ~ICredentials() = default;
};

/// One way to log in. It blocks, so it runs on a worker, and is the session's only reader meanwhile.
class IHeskAuthenticator {
public:
    virtual ~IHeskAuthenticator() = default;

    /// Stores the server's verdict in the session's `Authentication`, and tells whether it was a success.
    /// Throws for the wrong kind of session or credentials, an unexpected answer, and the end of the connection.
    virtual bool Authenticate(HeskSession& session, const ICredentials& credentials) = 0;

protected:
    static void requireAuthType(const HeskSession& session, const std::string& authType);
    static bool conclude(HeskSession& session, const MessagePtr& verdict);
};

template <class TCredentials>
class BaseHeskAuthenticator : public IHeskAuthenticator {
public:
    bool Authenticate(HeskSession& session, const ICredentials& credentials) final {
        requireAuthType(session, authType());
        if (const auto* own = dynamic_cast<const TCredentials*>(&credentials)) return authenticate(session, *own);
        throw engine::ArgumentException(core::Format("{0} cannot be used, {1} credentials must be {2}",
                                                     typeid(credentials), typeid(*this), typeid(TCredentials)));
    }

protected:
    virtual std::string authType() const = 0;
    virtual bool authenticate(HeskSession& session, const TCredentials& credentials) = 0;

    /// Drops the messages of other classes that come first.
    template <class T>
    static std::shared_ptr<T> waitForMessage(HeskSession& session) {
        while (const MessagePtr message = session.Read()) {
            if (auto wanted = std::dynamic_pointer_cast<T>(message)) return wanted;
        }
        throw engine::IOException("Disconnected while waiting for message with type: " + engine::TypeOf<T>().name);
    }
};

}  // namespace kvr::net
