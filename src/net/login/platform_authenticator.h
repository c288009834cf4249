#pragma once

#include <string>

#include "net/login/authenticator.h"

namespace kvr::net {

class IPlatformCredentials : public ICredentials {
public:
    /// The account platform's signed login token, a JSON object.
    virtual std::string Token() const = 0;
};

class PlatformCredentials final : public IPlatformCredentials {
public:
    explicit PlatformCredentials(std::string token) : token(std::move(token)) {}

    std::string Token() const override { return token; }

private:
    std::string token;
};

/// Logs in with the account platform's token.
class PlatformAuthenticator final : public BaseHeskAuthenticator<IPlatformCredentials> {
public:
    static constexpr const char* AuthType = "platform";

private:
    std::string authType() const override { return AuthType; }
    bool authenticate(HeskSession& session, const IPlatformCredentials& credentials) override;
};

}  // namespace kvr::net
