#pragma once

#include <deque>
#include <string>
#include <vector>

#include "net/session/session_provider.h"
#include "net/socket/login_messages.h"
#include "support/commands/command_test.h"

namespace kvr::testing {

/// Registers the types up to this library, and the framework's attribute keys.
void RegisterNetTypes();

/// A GUID's text that ends in the number.
std::string GuidText(int number);
/// The text with each #1 to #9 replaced by that number's `GuidText`, in quotes.
std::string WithGuids(std::string text);
/// A message as it travels, `WithGuids`.
std::string Envelope(const std::string& name, const std::string& value = "{}");
/// Expects the `Envelope` to be read as the class that it names, and written again as it came.
void ExpectKeptAsItsClass(const std::string& name, const std::string& value);

/// A session whose server is the test. What passes either way goes through the codec.
class ScriptedSession : public net::IAsyncHeskSession {
public:
    const net::SessionOptions& Options() const override { return options; }
    std::string Version() const override { return "v7"; }
    bool Active() const override { return !closedFor; }
    std::optional<net::AuthenticationResult> Authentication() const override {
        return login ? std::optional(net::AuthenticationResult{.Success = login}) : std::nullopt;
    }
    std::shared_ptr<net::AuthenticationSuccessful> AuthenticationSuccess() const override { return login; }
    bool Reconnecting() const override { return reconnecting; }
    int LatencyAverage() const override { return 42; }
    std::chrono::duration<double> GetElapsedSessionTime() const override { return std::chrono::seconds(90); }
    net::HeskTime ServerTimeNow() const override { return now; }
    net::DisconnectReasons DisconnectReason() const override { return closedFor.value_or(net::DisconnectReasons()); }
    int SocketError() const override { return 0; }
    std::exception_ptr Exception() const override { return nullptr; }

    void Write(net::Payload message) override;
    net::MessagePtr GetNextMessage() override;
    std::shared_ptr<core::KVREvent> TryDequeueSilentReconnectEvent() override { return nullptr; }
    void Close(net::DisconnectReasons reason) override { closedFor = reason; }

    std::deque<std::string> incoming;
    std::vector<std::string> written;
    std::optional<net::DisconnectReasons> closedFor;
    net::SessionOptions options;
    std::shared_ptr<net::AuthenticationSuccessful> login;
    bool reconnecting = false;
    net::HeskTime now;
};

/// A scene with a session provider that is not connected yet. A test's own message classes are registered before
/// the first `Connect`, which scans the types.
class SessionTest : public CommandTest {
public:
    SessionTest();

    void Connect();
    /// Both run the frame in which the provider notices.
    void Disconnect();
    void Receive(const std::string& name, const std::string& value = "{}");
    /// What the client has written since the last call.
    std::vector<std::string> Sent() { return std::exchange(session->written, {}); }

    engine::Ref<net::SessionProvider> provider;
    /// The latest, or the one that the first `Connect` will install.
    std::shared_ptr<ScriptedSession> session = std::make_shared<ScriptedSession>();
};

}  // namespace kvr::testing
