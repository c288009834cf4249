/*
 * Runs the login commands against local servers: fetching a platform token over HTTPS, connecting
 * the platform socket, and signing in on a game session by token or by digest. The fixture's game
 * server plays a scripted dialogue, one answer per frame received, and stores what it heard for
 * the tests to compare. The platform token is shared static state in PlatformProvider, so whether
 * one is set beforehand decides which path a login takes. The last test covers the session
 * provider, which forwards messages to a registered writer.
 */
#include "commands/commands.h"
#include "net/json/type_scan.h"
#include "net/socket/hesk_session.h"
#include "online/platform/json_helper.h"
#include "online/platform/platform_authentication.h"
#include "online/platform/platform_token_requests.h"
#include "support/core/thrown.h"
#include "support/engine/http_server.h"
#include "support/net/frame.h"
#include "support/net/session_test.h"
#include "support/online/platform_test.h"

namespace kvr::testing {
namespace {

using namespace online;
using ::testing::HasSubstr;

class PlatformLogin : public PlatformTest {
protected:
    PlatformLogin() {
        net::ReflectionTypeInitializer::Initialize();
        // Each test starts without a token and sets one itself where the login should find it.
        PlatformProvider::ClearToken();
    }

    /// A game server over TLS that gives each answer to one frame, and then listens on.
    void OpenGameServer(std::vector<std::string> answers, std::vector<std::string> authTypes = {"platform"}) {
        // Replaces the server of an earlier call, so one test can run several dialogues. The
        // answers are captured by copy because the handler outlives this function's parameters.
        gameServer.emplace(
            [this, answers](Peer& peer) {
                for (const std::string& answer : answers) {
                    // Reading comes before writing, so an answer is never sent ahead of the frame
                    // it replies to. The loop after the script has no exit of its own and ends
                    // only by an exception.
                    heard.Put(Frame::ReadFrom(peer).body);
                    peer.Write(Frame{0, 0, answer}.Bytes());
                }
                while (true) heard.Put(Frame::ReadFrom(peer).body);
            },
            ServerTls{identity});
        auto socket = std::make_shared<net::HeskSocket>("127.0.0.1", gameServer->Port());
        socket->SetSession("token");
        net::SocketOptions options;
        // The server's certificate is self-signed, so the client is handed that same certificate
        // for its check.
        options.ServerCertificates = {{identity.certificate}};
        socket->Connect(options);
        session = std::make_shared<net::HeskSession>(socket, net::GrantedSession(), std::move(authTypes));
    }

    const Identity identity = SelfSigned();
    // Declared before gameServer, whose handler puts frames into it, so it is destroyed after the
    // server.
    Mailbox<std::string> heard;
    std::optional<LoopbackServer> gameServer;
    std::shared_ptr<net::HeskSession> session;
};

// The second login also finishes, yet the request count stays at 1: a valid token already held
// makes another request needless.
TEST_F(PlatformLogin, AsksForATokenOnlyWithoutAValidOne) {
    const HttpServer server(HttpAnswer{.body = JsonHelper::Serialize(*AdaToken())}, Tls());
    const auto first = std::make_shared<AuthenticatePlatformNoSession>(server.Url("/auth"), "ada", "pass");
    ASSERT_TRUE(Finish(first));
    EXPECT_TRUE(first->Status().Succeeded());
    EXPECT_TRUE(PlatformProvider::HasValidToken());
    EXPECT_THAT(server.Requests().at(0).body,
                ::testing::StartsWith("username=ada&password=pass&format=json&deviceID="));
    ASSERT_TRUE(Finish(std::make_shared<AuthenticatePlatformNoSession>(server.Url("/auth"), "ada", "pass")));
    EXPECT_EQ(server.Requests().size(), 1);
}

TEST_F(PlatformLogin, FailsClearlyWhenNoTokenCameBack) {
    // An HTTP error status becomes the command's code, whether or not the body explains it. A 200
    // whose body is no token gives -1. Each case must also carry an exception and leave no token
    // behind.
    const struct {
        HttpAnswer answer;
        int code;
    } cases[] = {
        {{.status = 403, .body = R"({"error":9,"txt":"Banned for cheating"})"}, 403},
        {{.status = 500, .body = R"({"error":1})"}, 500},
        {{.status = 200, .body = "Welcome!"}, -1},
    };
    for (const auto& [answer, code] : cases) {
        const HttpServer server(answer, Tls());
        const auto login = std::make_shared<AuthenticatePlatformNoSession>(server.Url("/auth"), "ada", "pass");
        ASSERT_TRUE(Finish(login));
        EXPECT_EQ(login->Status().Code, code) << answer.body;
        EXPECT_TRUE(login->Status().Exception) << answer.body;
        EXPECT_FALSE(PlatformProvider::Token()) << answer.body;
    }
    EXPECT_EQ(Logged::Take("Got Forbidden code: AuthResponseError: Banned for cheating"), 1);

    // No answer, and a token that arrives whole before its answer breaks off: both are the network's failure.
    const ClosedPort closed;
    const std::string token = JsonHelper::Serialize(*AdaToken());
    // Two spaces are appended and the link is cut right before them. The bytes received thus form
    // a complete token, but the answer as a whole is unfinished and the token must not be kept.
    const HttpServer cutting(HttpAnswer{.body = token + "  ", .cutAfter = token.size()}, Tls());
    for (const std::string& address : {closed.Address("https"), cutting.Url("/auth")}) {
        const auto login = std::make_shared<AuthenticatePlatformNoSession>(address, "ada", "pass");
        ASSERT_TRUE(Finish(login));
        EXPECT_EQ(login->Status(), core::ErrorInfo(900952)) << address;
        EXPECT_FALSE(PlatformProvider::Token()) << address;
    }
}

TEST_F(PlatformLogin, ConnectsTheSocketAndWaitsForTheConnection) {
    PlatformProvider::SetToken(AdaToken());
    const auto connect = std::make_shared<ConnectPlatformSocket>(peer.Url(), "plon");
    ASSERT_TRUE(Finish(connect));
    EXPECT_TRUE(provider->Connected());

    // With nobody listening the command does not complete by itself; only the interrupter ends it.
    // The 12 allowed below leaves room for its 10.
    const ClosedPort closed;
    const auto never = std::make_shared<ConnectPlatformSocket>(closed.Address("wss"), "plon");
    const commands::FailableCommandPtr bounded = never | commands::InterruptAfter(10);
    EXPECT_FALSE(StepUntil([&] { return never->Completed(); }, 9));
    ASSERT_TRUE(RunToEnd(bounded, 12));
    EXPECT_EQ(bounded->Status().Code, core::CoreErrors::GENERIC_INTERRUPTION);
}

TEST_F(PlatformLogin, OnAGameSessionSucceedsOnlyWhenTheServerAccepts) {
    PlatformProvider::SetToken(AdaToken());
    // The dialogue has two rounds: the client names its method and is asked for a token, then
    // sends the account data and gets the verdict. A refusal shows as code -1.
    OpenGameServer({Envelope("RequestAuthToken"), Envelope("AuthenticationFailed", R"({"reason":"login.refused"})")});
    // A valid token is already set, so the authentication address is not needed; names under
    // .invalid do not resolve.
    const auto login = std::make_shared<AuthenticatePlatform>(session, "https://auth.invalid", "ada", "pass");
    ASSERT_TRUE(Finish(login));
    EXPECT_EQ(login->Status().Code, -1);
    EXPECT_EQ(heard.Take(), Envelope("StartAuthentication", R"({"authType":"platform"})"));
    EXPECT_THAT(heard.Take(), HasSubstr(R"("accountData":{"accountID":")"));

    // This also replaces the session, so the second login has to be created after it to use the
    // new one.
    OpenGameServer({Envelope("RequestAuthToken"), Envelope("AuthenticationSuccessful")});
    const auto accepted = std::make_shared<AuthenticatePlatform>(session, "https://auth.invalid", "ada", "pass");
    ASSERT_TRUE(Finish(accepted));
    EXPECT_TRUE(accepted->Status().Succeeded());
}

// The session lists "platform" and no token is held, so the login first fetches one over HTTPS and
// then signs in with it.
TEST_F(PlatformLogin, OnAGameSessionThatTakesThePlatformATokenIsHadFirstAndARefusalEndsIt) {
    const HttpServer auth(HttpAnswer{.body = JsonHelper::Serialize(*AdaToken())}, Tls());
    OpenGameServer({Envelope("RequestAuthToken"), Envelope("AuthenticationSuccessful")});
    const auto login = std::make_shared<AuthenticatePlatform>(session, auth.Url("/auth"), "ada", "pass");
    ASSERT_TRUE(Finish(login));
    EXPECT_TRUE(login->Status().Succeeded());
    EXPECT_EQ(auth.Requests().size(), 1);
    EXPECT_TRUE(PlatformProvider::HasValidToken());

    PlatformProvider::ClearToken();
    const HttpServer refusing(HttpAnswer{.status = 403, .body = R"({"error":9,"txt":"Banned for cheating"})"}, Tls());
    // An empty script: this server would never answer, so the login can only end through the
    // refused token request, whose 403 becomes its status.
    OpenGameServer({});
    const auto refused = std::make_shared<AuthenticatePlatform>(session, refusing.Url("/auth"), "ada", "pass");
    ASSERT_TRUE(Finish(refused));
    EXPECT_EQ(refused->Status().Code, 403);
    EXPECT_TRUE(refused->Status().Exception);
    EXPECT_EQ(Logged::Take("Got Forbidden code"), 1);
}

TEST_F(PlatformLogin, OnAGameSessionAnErrorAnswerFailsWithItsReason) {
    PlatformProvider::SetToken(AdaToken());
    OpenGameServer({Envelope("RequestAuthToken"), Envelope("AuthenticationError", R"({"reason":"login.broken"})")});
    const auto login = std::make_shared<AuthenticatePlatform>(session, "https://auth.invalid", "ada", "pass");
    ASSERT_TRUE(Finish(login));
    // Unlike AuthenticationFailed, an error answer arrives as an exception, and its text is the
    // reason looked up as localizable text, not the bare key.
    EXPECT_THAT([&] { std::rethrow_exception(login->Status().Exception); },
                Fails(core::LocalizableText("login.broken").DisplayText()));
}

TEST_F(PlatformLogin, ADigestLoginSucceedsOnlyWhenTheServerAccepts) {
    const struct {
        std::string verdict;
        bool succeeded;
    } cases[] = {{Envelope("AuthenticationSuccessful"), true}, {Envelope("AuthenticationFailed"), false}};
    for (const auto& [verdict, succeeded] : cases) {
        // Digest login takes three frames, one more than the token login: the method, then the
        // replies to RequestedUsername and to DigestSalt. The session is offered "sha1" in place
        // of "platform".
        OpenGameServer({Envelope("RequestedUsername"), Envelope("DigestSalt", R"({"salt":"pepper"})"), verdict},
                       {"sha1"});
        const auto login = std::make_shared<AuthenticateDigest>(session, "ann", "secret");
        ASSERT_TRUE(Finish(login));
        EXPECT_EQ(login->Status().Succeeded(), succeeded) << verdict;
        EXPECT_EQ(heard.Take(), Envelope("StartAuthentication", R"({"authType":"sha1"})"));
        // The mailbox lives across rounds, so the two remaining frames are taken out here;
        // otherwise the next round's first Take would return one of them.
        heard.Take();
        heard.Take();
    }
}

TEST_F(PlatformLogin, InterruptedOnAGameSessionClosesItAndLeavesNoWorker) {
    PlatformProvider::SetToken(AdaToken());
    // The server listens but never replies, which keeps the login waiting until the interrupter
    // stops it after 1.
    OpenGameServer({});
    const auto login = std::make_shared<AuthenticatePlatform>(session, "https://auth.invalid", "ada", "pass");
    ASSERT_TRUE(RunToEnd(login | commands::InterruptAfter(1), 5));
    // The worker has been joined, after the session was closed under it.
    EXPECT_EQ(session->DisconnectReason(), net::DisconnectReasons::Logout);
    Logged::TakeAll();
}

TEST_F(PlatformLogin, OnAGameSessionNeedsAValidToken) {
    // The session lists only "sha1" and its socket is never connected. With no token held, the
    // login reports the missing token and does not fetch one, in contrast to a session that lists
    // "platform".
    session = std::make_shared<net::HeskSession>(std::make_shared<net::HeskSocket>("127.0.0.1", 1),
                                                 net::GrantedSession(), std::vector<std::string>{"sha1"});
    const auto login = std::make_shared<AuthenticatePlatform>(session, "https://auth.invalid", "ada", "pass");
    ASSERT_TRUE(Finish(login));
    EXPECT_THAT([&] { std::rethrow_exception(login->Status().Exception); }, Fails("Invalid Authentication Token"));
}

TEST_F(PlatformLogin, SessionProviderWritesOnlyThroughItsWriter) {
    const auto sessions = Add<PlatformSessionProvider>();
    EXPECT_FALSE(sessions->Initialized());
    // A default-constructed token is enough: Initialized depends on a token being present, not on
    // its contents.
    PlatformProvider::SetToken(std::make_shared<core::PlatformToken>());
    EXPECT_TRUE(sessions->Initialized());
    EXPECT_THAT([&] { sessions->Write(engine::Value("hello")); },
                Fails("PlatformSessionProvider does not support Write for message: \"hello\""));
    net::ISessionWriter& writer = *sessions;
    // The simple form wraps the name in an object with a null value, and it meets the same refusal
    // as Write while no writer is registered.
    EXPECT_THAT([&] { writer.WriteSimpleMessage("Bye"); },
                Fails(R"(PlatformSessionProvider does not support Write for message: {"name":"Bye","value":null})"));
    EXPECT_THAT([&] { sessions->Session(); }, Fails("Cannot get AsyncHeskSession from Session"));
    // Counts messages and ignores listeners, which is enough to show that both kinds of write
    // reach the registered writer.
    struct Recorder : net::ISessionWriter {
        void Write(net::Payload) override { ++written; }
        void addListener(core::WeakDelegate) override {}
        void removeListener(const core::WeakDelegate&) override {}
        int written = 0;
    };
    const auto recorder = std::make_shared<Recorder>();
    sessions->RegisterWriter(recorder);
    sessions->Write(engine::Value("hello"));
    writer.WriteSimpleMessage("Bye");
    EXPECT_EQ(recorder->written, 2);
}

}  // namespace
}  // namespace kvr::testing
