#pragma once

#include <string>

#include "net/login/authenticator.h"

namespace kvr::net {

class IDigestCredentials : public ICredentials {
public:
    virtual std::string Username() const = 0;
    virtual std::string Password() const = 0;
};

class DigestCredentials final : public IDigestCredentials {
public:
    DigestCredentials(std::string username, std::string password)
        : username(std::move(username)), password(std::move(password)) {}

    std::string Username() const override { return username; }
    std::string Password() const override { return password; }

private:
    std::string username;
    std::string password;
};

/// Logs in with a user name and a salted digest of the password. It tolerates no other message in between.
class DigestAuthenticator final : public IHeskAuthenticator {
public:
    static constexpr const char* AuthType = "sha1";

    bool Authenticate(HeskSession& session, const ICredentials& credentials) override;
    static bool Authenticate(HeskSession& session, const IDigestCredentials& credentials);

private:
    static std::string getDigest(const std::string& salt, const std::string& password);
};

}  // namespace kvr::net
