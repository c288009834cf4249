#pragma once

#include <memory>
#include <string>

#include "commands/base/failable.h"
#include "net/session/session_provider.h"

namespace kvr::net {
class HeskSession;
}

namespace kvr::online {

class GetPlatformTokenBase;

/// Gets the platform token by user name and password, unless a valid one is there. Its status is the HTTP status of a
/// refusal, with the platform's `AuthResponseError`; 900952 without an answer; -1 with the reading error for an
/// answer that holds no token.
class AuthenticatePlatformNoSession final : public commands::FailableCommand {
public:
    AuthenticatePlatformNoSession(std::string platformAuthURL, std::string username, std::string password);

private:
    engine::Routine execute() override;

    std::string platformAuthURL;
    std::string username;
    std::string password;
};

/// Connects the platform provider's socket and ends once it is connected. It has no time limit: callers interrupt.
class ConnectPlatformSocket final : public commands::Command {
public:
    ConnectPlatformSocket(std::string platformServer, std::string client);

private:
    engine::Routine execute() override;

    std::string platformServer;
    std::string client;
};

/// Signs in on a game-server session with the platform token, getting one first when the session accepts it. The
/// blocking exchange runs on a worker; an interruption closes the session so that the worker ends, and waits for it.
class AuthenticatePlatform final : public commands::FailableCommand {
public:
    AuthenticatePlatform(std::shared_ptr<net::HeskSession> session, std::string platformAuthURL, std::string username,
                         std::string password);

private:
    engine::Routine execute() override;

    std::shared_ptr<net::HeskSession> session;
    std::string platformAuthURL;
    std::string username;
    std::string password;
};

/// Signs in on a game-server session with a digest of the password, on a worker as `AuthenticatePlatform` does.
class AuthenticateDigest final : public commands::FailableCommand {
public:
    AuthenticateDigest(std::shared_ptr<net::HeskSession> session, std::string username, std::string password);

private:
    engine::Routine execute() override;

    std::shared_ptr<net::HeskSession> session;
    std::string username;
    std::string password;
};

/// A session provider for features that need one while only the account platform is signed in. It writes through a
/// registered writer, and has no session of its own.
class PlatformSessionProvider final : public net::SessionProvider {
public:
    static void Describe(engine::Type<PlatformSessionProvider>& type);

    /// While there is a platform token, valid or not.
    bool Initialized() const override;
    /// Throws `InvalidOperationException`.
    net::IAsyncHeskSession& Session() const override;
    void Terminate(net::DisconnectReasons) override {}
    void RegisterWriter(std::shared_ptr<net::ISessionWriter> value) { writer = std::move(value); }
    /// Throws `InvalidOperationException` without a writer.
    void Write(net::Payload message) override;

protected:
    void setInitialized(bool value) override;

private:
    std::shared_ptr<net::ISessionWriter> writer;
};

}  // namespace kvr::online
