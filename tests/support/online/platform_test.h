#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/accounts/platform_token.h"
#include "online/platform/platform_provider.h"
#include "support/commands/command_test.h"
#include "support/engine/mailbox.h"
#include "support/engine/test_authority.h"
#include "support/engine/web_socket_server.h"

namespace kvr::testing {

/// Registers the types up to this library.
void RegisterOnlineTypes();

/// A signed token of "Ada+1234", account #1.
std::shared_ptr<const core::PlatformToken> AdaToken();

/// The account platform's socket service over TLS, answering each frame that it receives from a script: "Authenticate"
/// with "Authenticated", "GetProfile" with `profile`. Frames that the test pushes go out as the next one arrives.
class PlatformPeer {
public:
    explicit PlatformPeer(const TestAuthority& authority);

    std::string Url() const { return server.Url("/Plon"); }
    /// Goes out, in order, before the answer to the next frame that the client sends.
    void Push(std::string frame);
    /// Cuts every connection without a close frame.
    void CutAll() { server.CutAll(); }

    /// The frames that the client sent, one list for each connection, the current one last.
    std::vector<std::vector<std::string>> Connections() const;
    /// The path that each connection asked for, in the same order.
    std::vector<std::string> Paths() const;

    /// Each frame as it arrives.
    Mailbox<std::string> received;
    std::string profile = R"({"c":"Profile","v":{"roster":[],"maxRosterLimit":100}})";
    /// When set, "Authenticate" is answered with this instead.
    std::string refusal;

private:
    void serve(WebSocketPeer& peer);
    std::vector<std::string> answersTo(const std::string& frame);

    mutable std::mutex mutex;
    std::vector<std::string> pushed;
    std::vector<std::vector<std::string>> connections;
    std::vector<std::string> paths;
    WebSocketServer server;
};

/// A scene with a platform provider, a signed-in token and a platform peer that the online services trust.
class PlatformTest : public CommandTest {
public:
    PlatformTest();

    /// Connects the provider to the peer and runs frames until the profile has arrived.
    void SignIn();
    /// Steps as `StepUntil` does, but a connect or its sign-in under way takes no engine time, as on a real link,
    /// however long the peer's thread takes to answer.
    [[nodiscard]] bool StepOutsideConnects(engine::FunctionRef<bool()> condition, float seconds);
    /// Runs the work through the executor until it ends, in frames that take no engine time; false when it never did.
    [[nodiscard]] bool Finish(engine::SequencePtr work);
    /// The options of a TLS server that the online services trust.
    ServerTls Tls() const { return {.identity = authority.Issue()}; }
    /// Hands a frame to the provider's dispatcher as if it had arrived, and runs the frame that delivers it.
    void Deliver(const std::string& frame);

    TestAuthority authority;
    PlatformPeer peer{authority};
    engine::Ref<online::PlatformProvider> provider;
};

}  // namespace kvr::testing
