/*
 * Runs the real socket and session against a server on the local machine that follows a script,
 * covering delivery, the reasons a session ends, certificates, acknowledgements, reconnecting and
 * both logins. A test opens the line with one of the Open functions and reads through the socket,
 * a session or an asynchronous session. What the client sends is collected in a mailbox by the
 * scripts that listen for it. Since client and server run side by side, tests wait for messages or
 * state changes before they compare. UnreliableEcho keeps its state from one connection to the
 * next, so that a cut link can be resumed.
 */
#include <atomic>
#include <random>

#include "net/json/type_scan.h"
#include "net/login/digest_authenticator.h"
#include "net/login/platform_authenticator.h"
#include "net/socket/async_hesk_session.h"
#include "support/core/thrown.h"
#include "support/engine/mailbox.h"
#include "support/logged.h"
#include "support/net/frame.h"
#include "support/net/session_test.h"

namespace kvr::testing {
namespace {

using namespace net;
using namespace std::string_literals;
using Texts = std::vector<std::string>;

// Each is one bit of a frame's flags; a frame with none of them set carries an ordinary message.
constexpr std::uint32_t Compressed = 0x01, Ping = 0x04, Farewell = 0x10, Ack = 0x20, Resume = 0x40, Granted = 0x80;

/// Any message that carries a text will do as traffic.
std::string salt(const std::string& text) {
    return Envelope("DigestSalt", R"({"salt":")" + text + R"("})");
}

// A salt message is known by its text and other messages by their general text form, which is how
// "Notification" gets into an expected list.
std::string textOf(const MessagePtr& message) {
    const auto carrier = std::dynamic_pointer_cast<DigestSalt>(message);
    return carrier ? *carrier->Salt : core::ToText(message);
}

class GameSocket : public SessionTest {
protected:
    GameSocket() { ReflectionTypeInitializer::Initialize(); }

    // Replaces server, socket and session, so a test may open several times. The server's
    // certificate is self-signed and has to be handed to the client, or connecting fails. The
    // session text "token" is the one UnreliableEcho expects back when the client resumes.
    void Open(LoopbackServer::Script script, const SessionOptions& clientOptions = {}) {
        server.emplace(std::move(script), ServerTls{identity});
        socket = std::make_shared<HeskSocket>("127.0.0.1", server->Port());
        socket->SetSession("token");
        socket->SetClientOptions(clientOptions);
        SocketOptions options;
        options.NoDelay = true;
        options.ServerCertificates = {{identity.certificate}};
        socket->Connect(options);
        hesk = std::make_shared<HeskSession>(socket, GrantedSession(), Texts{"sha1", "platform"});
    }

    /// The server sends these, and then only listens.
    void OpenSending(std::vector<Frame> frames, const SessionOptions& clientOptions = {}) {
        // Holds its own copy of the frames, since it runs after the arguments of this call are
        // gone. Its loop has no exit of its own and ends when reading throws.
        const auto script = [this, frames](Peer& peer) {
            for (const Frame& frame : frames) peer.Write(frame.Bytes());
            while (true) heard.Put(Frame::ReadFrom(peer));
        };
        Open(script, clientOptions);
    }

    /// The server gives each answer to one frame, and hangs up after the last.
    void OpenAnswering(Texts answers) {
        Open([this, answers](Peer& peer) {
            for (const std::string& answer : answers) {
                heard.Put(Frame::ReadFrom(peer));
                peer.Write(Frame{0, 0, answer}.Bytes());
            }
            // Waits for one more frame, or for the client to leave, before the line is dropped.
            // With no answers at all, the client's first frame is read here and then the server
            // hangs up.
            Frame::ReadFrom(peer);
        });
    }

    // Messages that came before the end can still be fetched after it, so the queue is emptied
    // once the session is inactive. The session must end by itself or have been closed, otherwise
    // this waits forever.
    static Texts ReadToEnd(AsyncHeskSession& async) {
        while (async.Active()) std::this_thread::yield();
        Texts texts;
        while (const MessagePtr message = async.GetNextMessage()) texts.push_back(textOf(message));
        return texts;
    }

    // Members are destroyed from the last to the first, so the server goes before the mailbox and
    // the identity that its script uses.
    const Identity identity = SelfSigned();
    Mailbox<Frame> heard;
    std::optional<LoopbackServer> server;
    std::shared_ptr<HeskSocket> socket;
    std::shared_ptr<HeskSession> hesk;
};

TEST_F(GameSocket, DeliversOnlyMessagesAndEndsOnADuplicateLogin) {
    const std::string plain = salt("packed");
    const auto size = static_cast<char>(plain.size());
    // A zlib stream written by hand: two header bytes, the mark of a last, stored block, the
    // length and its complement, low byte first, and then the text as it is. The high bytes are
    // fixed at 00 and ff, so the text must stay below 256 bytes. "sum!" fills the four bytes of
    // the checksum.
    const std::string storedBlock = "\x78\x01\x01"s + size + '\0' + static_cast<char>(~size) + '\xff' + plain + "sum!";
    // The flagged pong, the array, the empty bundle and the notification without a value yield
    // nothing. A bundle yields its parts without the null one. A notification yields itself and
    // then the message inside its payload. The duplicate login ends the session and is not
    // delivered.
    OpenSending({
        {0, Ping, salt("pong")},
        {0, 0, "[1]"},
        {0, Compressed, storedBlock},
        {0, 0, Envelope("MessageBundleMessage", R"({"messages":[]})")},
        {0, 0, R"({"name":"Notification","value":null})"},
        {0, 0, Envelope("MessageBundleMessage", R"({"messages":[)" + salt("a") + ",null," + salt("b") + "]}")},
        {0, 0, Envelope("Notification", R"({"payload":)" + engine::Value(salt("inner")).ToJson() + "}")},
        {0, 0, Envelope("AccountDuplicateLogin")},
    });
    AsyncHeskSession async(hesk);
    EXPECT_EQ(ReadToEnd(async), (Texts{"packed", "a", "b", "Notification", "inner"}));
    EXPECT_EQ(async.DisconnectReason(), DisconnectReasons::DuplicateLogin);
    EXPECT_EQ(Logged::Take("Received empty MessageBundleMessage, ignoring."), 1);
}

TEST_F(GameSocket, TellsWhyTheSessionEnded) {
    // In turn: the server hangs up, a length is impossible, the server says farewell, and a
    // compressed body is damaged. The first three count as an empty read, even where an exception
    // is kept, and only the damaged body counts as an error.
    const struct {
        std::string bytes;
        DisconnectReasons reason;
        std::string exception;
    } cases[] = {
        {"", DisconnectReasons::ReadNull, "Read empty from socket"},
        {std::string(12, '\xff'), DisconnectReasons::ReadNull, "Packets larger than MAXINT not implemented."},
        {Frame{0, Farewell, "bye"}.Bytes(), DisconnectReasons::ReadNull, ""},
        {Frame{0, Compressed, "x"}.Bytes(), DisconnectReasons::Error, "The compressed data is damaged or cut short."},
    };
    for (const auto& [bytes, reason, exception] : cases) {
        Open([bytes](Peer& peer) {
            peer.Write(Frame{0, 0, salt("last")}.Bytes() + bytes);
            // Keeps the line open, so that the session ends because of the bytes and not because
            // the server left. Without bytes, leaving is the case under test.
            if (!bytes.empty()) peer.Stall();
        });
        AsyncHeskSession async(hesk);
        EXPECT_EQ(ReadToEnd(async), Texts{"last"});
        EXPECT_EQ(async.DisconnectReason(), reason);
        EXPECT_EQ(engine::MessageOf(async.Exception()), exception);
        EXPECT_THAT([&] { socket->Connect(); },
                    Fails<engine::InvalidOperationException>("This HeskSocket has already been closed!"));
        // A plain misuse, not a disposed object that the network logger would keep quiet about.
        EXPECT_THAT([&] { socket->Connect(); }, ::testing::Not(::testing::Throws<engine::ObjectDisposedException>()));
        Logged::TakeAll();
    }
}

TEST_F(GameSocket, RefusesAServerThatIsNeitherTrustedNorPinned) {
    OpenSending({});
    // Same server as the fixture's own socket, but the certificate is not handed over, so its
    // self-signed root is unknown.
    HeskSocket unpinned("127.0.0.1", server->Port());
    EXPECT_THROW(unpinned.Connect(), engine::AuthenticationException);
    EXPECT_FALSE(unpinned.Active());
    EXPECT_EQ(Logged::Take("Failing certificate validation due to UntrustedRoot"), 1);
    EXPECT_THROW(HeskSocket("", 1).Connect(), InvalidHostname);
    // Port numbers end at 65535.
    EXPECT_THROW(HeskSocket("127.0.0.1", 70000).Connect(), InvalidPort);
}

TEST_F(GameSocket, AcknowledgesOnceDropsRepeatsAndPingsAnIdleLine) {
    // Id 5 comes twice and its second text must not appear. Id 0 also comes twice, yet both texts
    // are delivered, so it is not treated as a repeat.
    OpenSending({{5, 0, salt("a")}, {5, 0, salt("again")}, {0, 0, salt("b")}, {0, 0, salt("c")}},
                {{"ackAllRequests", "true"}, {"DropDuplicateReads", "true"}});
    for (const char* text : {"a", "b", "c"}) EXPECT_EQ(textOf(socket->Read()), text);
    // Three acknowledgements for four frames: the dropped repeat gets none.
    for (const std::uint32_t id : {5, 0, 0}) EXPECT_EQ(heard.Take(), (Frame{id, Ack}));
    EXPECT_EQ(Logged::Take("possibly receiving requestID 5 twice"), 1);
    // Nothing else is sent by either side, so the next frame heard is the client's own ping.
    EXPECT_EQ(heard.Take(), (Frame{0, Ping, R"({"name":"Ping","value":null})"}));
}

TEST_F(GameSocket, GivesUpReconnectingWhenTheWindowRunsOut) {
    OpenSending({}, {{"ReconnectEnabled", "true"}, {"ReconnectAttemptDuration", "1"}});
    // The client is connected by now; with the server gone, no attempt to reconnect can succeed.
    server.reset();
    // Stays empty if the warning never comes, which the comparison with true below tells apart
    // from a socket already closed. It is declared ahead of the subscription that writes to it, so
    // it also outlives it.
    std::optional<bool> openWhenWarned;
    const auto warnings = engine::Log::Subscribe([&](const engine::LogEntry& entry) {
        if (entry.text.starts_with("HeskSocket.FinishReconnect")) openWhenWarned = socket->Active();
    });
    AsyncHeskSession async(hesk);
    ReadToEnd(async);
    EXPECT_EQ(openWhenWarned, true);
    // The events come in order, start before failure, and the final reason is the same as for a
    // line lost without reconnecting.
    EXPECT_TRUE(std::dynamic_pointer_cast<HeskSocket::SilentReconnectStarted>(async.TryDequeueSilentReconnectEvent()));
    EXPECT_TRUE(std::dynamic_pointer_cast<HeskSocket::SilentReconnectFailed>(async.TryDequeueSilentReconnectEvent()));
    EXPECT_EQ(async.DisconnectReason(), DisconnectReasons::ReadNull);
    EXPECT_EQ(Logged::Take("Failed to reconnected after"), 1);
}

TEST_F(GameSocket, ClosingCutsAReconnectShort) {
    OpenSending({}, {{"ReconnectEnabled", "true"}});
    server.reset();
    AsyncHeskSession async(hesk);
    const IAsyncHeskSession& session = async;
    while (!async.TryDequeueSilentReconnectEvent()) std::this_thread::yield();
    EXPECT_TRUE(session.Reconnecting());
    // The wait above took the start event, so the empty queue at the end shows that closing adds
    // no failure event. The reason stays Logout and does not turn into an empty read.
    async.Close(DisconnectReasons::Logout);
    ReadToEnd(async);
    EXPECT_FALSE(session.Reconnecting());
    EXPECT_EQ(async.DisconnectReason(), DisconnectReasons::Logout);
    EXPECT_FALSE(async.TryDequeueSilentReconnectEvent());
}

/// Answers each new frame with its own body, resends what was not acknowledged, and cuts the link at random bytes.
class UnreliableEcho {
public:
    // Runs once for each connection and leaves by an exception, from a failed read or from send()
    // when the budget is spent.
    void Serve(Peer& peer) {
        // The client may be back before the previous call has noticed the cut; the new one waits,
        // so the state below has one user at a time.
        const std::scoped_lock lock(oneAtATime);
        // The number of bytes this connection may carry before it is cut. The generator starts
        // from a fixed seed.
        budget = std::uniform_int_distribution<std::size_t>(1, 80'000)(random);
        if (connections++ > 0) resume(peer);
        while (true) {
            const Frame frame = Frame::ReadFrom(peer);
            // A dropped repeat is never acknowledged, so an acknowledgement also stands for those before it.
            if (frame.flags == Ack) unacknowledged.erase(unacknowledged.begin(), unacknowledged.upper_bound(frame.id));
            if (frame.flags != 0) continue;
            // A repeat is acknowledged but not echoed again: if 7 is the highest id so far and 7
            // returns, its echo has been stored already. Without the acknowledgement the client
            // would have to keep sending it.
            std::string answer = Frame{frame.id, Ack}.Bytes();
            if (frame.id > highest) {
                highest = frame.id;
                ++lastSent;
                // Stored before it is sent, so an echo cut off halfway is still there to be
                // resent. It shares one string with the acknowledgement, so the cut can fall
                // inside either.
                answer += unacknowledged[lastSent] = Frame{lastSent, 0, frame.body}.Bytes();
            }
            send(peer, answer);
        }
    }

    // Atomic because the test reads it without taking the lock.
    std::atomic<int> connections = 0;

private:
    // The first frame after a reconnect must ask for the session. The grant goes out first and
    // then the stored echoes, in the order of their ids because the map is sorted.
    void resume(Peer& peer) {
        const Frame request = Frame::ReadFrom(peer);
        EXPECT_EQ(request, (Frame{request.id, Resume, Envelope("ReconnectSession", R"({"session":"token"})")}));
        send(peer, Frame{0, Granted, Envelope("GrantedSession")}.Bytes());
        // Written past send(), so resending does not use up the budget and gets through however
        // small it is.
        for (const auto& [id, bytes] : unacknowledged) peer.Write(bytes);
    }

    // With a budget of 100, a first 60 bytes leave 40; of the next 50, 40 are written and the link
    // is cut. Reaching the budget exactly cuts as well, so the subtraction cannot go below zero
    // and at least one byte is left afterwards.
    void send(Peer& peer, std::string_view bytes) {
        peer.Write(bytes.substr(0, budget));
        if (bytes.size() >= budget) throw PeerGone();
        budget -= bytes.size();
    }

    std::mutex oneAtATime;
    std::mt19937 random{7};
    std::size_t budget = 0;
    // The highest client id echoed so far; a frame at or below it is a repeat.
    std::uint32_t highest = 0;
    std::uint32_t lastSent = 0;
    std::map<std::uint32_t, std::string> unacknowledged;
};

TEST_F(GameSocket, LosesAndRepeatsNothingWhileTheLinkIsCutAtRandom) {
    constexpr int Count = 10'000, InFlight = 50;
    const auto echo = std::make_shared<UnreliableEcho>();
    Open([echo](Peer& peer) { echo->Serve(peer); },
         {{"ackAllRequests", "true"}, {"ReconnectEnabled", "true"}, {"DropDuplicateReads", "true"}});
    for (int sent = 0, received = 0; received < Count;) {
        // Keeps at most 50 messages under way: once 10 echoes are back, sending goes on up to
        // number 59.
        for (; sent < std::min(Count, received + InFlight); ++sent) {
            const auto message = std::make_shared<DigestSalt>();
            message->Salt = std::to_string(sent);
            socket->Write(message);
        }
        // An empty read from a socket that is still active means the link was lost but can be
        // resumed.
        const MessagePtr message = socket->Read();
        ASSERT_TRUE(socket->Active());
        if (message) {
            // Each echo must carry the very next number, so a lost, repeated or reordered message
            // fails at once.
            ASSERT_EQ(textOf(message), std::to_string(received++));
        } else {
            socket->AttemptReconnect();
        }
    }
    socket->Close();
    hesk.reset();
    socket.reset();
    // Shows that the link really was cut and resumed many times, without which the test would
    // prove little.
    EXPECT_GT(echo->connections, 10);
    Logged::TakeAll();
}

TEST_F(GameSocket, DigestLoginSendsTheSaltedHashAndHandsItsResultToTheProvider) {
    // Each answer is released by one client frame, so the three frames checked below are the three
    // steps of the login.
    OpenAnswering({Envelope("RequestedUsername"), salt("pepper"), Envelope("AuthenticationSuccessful")});
    // The letter outside ASCII makes the digest depend on how the password is turned into bytes.
    EXPECT_TRUE(DigestAuthenticator::Authenticate(*hesk, DigestCredentials("ann", "pässword")));
    EXPECT_EQ(heard.Take().body, Envelope("StartAuthentication", R"({"authType":"sha1"})"));
    EXPECT_EQ(heard.Take().body, Envelope("RequestSaltForUser", R"({"username":"ann"})"));
    EXPECT_EQ(heard.Take().body, Envelope("AuthenticateDigest",
                                          R"({"username":"ann","digest":"df714a40abe9b61ccf05d9d5f08e36ed58174bf3"})"));
    provider->Initialize(hesk);
    EXPECT_TRUE(provider->Initialized());
    EXPECT_TRUE(provider->Session().AuthenticationSuccess());
    EXPECT_TRUE(provider->Session().Authentication()->Succeeded());
    // The refused second call must leave the first session as it was, still open and without a
    // reason for ending.
    EXPECT_THAT(
        [&] { provider->Initialize(hesk); },
        Fails<engine::InvalidOperationException>("Close the prevous connection before opening a new connection!"));
    EXPECT_EQ(provider->Session().DisconnectReason(), DisconnectReasons::UNKNOWN);
    EXPECT_TRUE(provider->Initialized());
}

TEST_F(GameSocket, ASessionKeepsWhatTheServerGrantedAndCountsItsClockOnFromIt) {
    OpenSending({});
    GrantedSession granted;
    granted.ServerTime = 1'700'000'000'000;
    granted.Options = SessionOptions{{"region", "north"}};
    using std::chrono::steady_clock, std::chrono::milliseconds;
    // The session starts its clock somewhere between these two readings. Waiting from the later
    // one gives the lower bound of 3 ms, and measuring from the earlier one gives the upper bound,
    // rounded up to whole milliseconds.
    const auto before = steady_clock::now();
    const auto session = std::make_shared<HeskSession>(socket, granted, Texts{"sha1"});
    const auto built = steady_clock::now();
    while (steady_clock::now() - built < milliseconds(3)) std::this_thread::yield();
    const auto now = session->ServerTimeNow();
    const auto elapsed = steady_clock::now() - before;
    EXPECT_GE(now - HeskTime(granted.ServerTime), milliseconds(3));
    EXPECT_LE(now - HeskTime(granted.ServerTime), std::chrono::ceil<milliseconds>(elapsed));

    // The asynchronous session passes on the same options and clock, and has no login result
    // because none was attempted.
    const AsyncHeskSession async(session);
    const IAsyncHeskSession& common = async;
    EXPECT_EQ(common.Options().at("region"), "north");
    EXPECT_FALSE(common.Authentication());
    EXPECT_GE(common.ServerTimeNow(), now);
}

TEST_F(GameSocket, DigestLoginStopsAtARefusalOrASurprise) {
    const DigestCredentials credentials("ann", "secret");
    OpenAnswering({Envelope("RequestedUsername"), Envelope("AuthenticationFailed")});
    EXPECT_FALSE(DigestAuthenticator::Authenticate(*hesk, credentials));
    // A refusal is a result: the call returns false and the session keeps the answer.
    EXPECT_TRUE(hesk->Authentication->Failure);

    // A new session, so the earlier refusal is gone; an unexpected answer throws and leaves no
    // result behind.
    OpenAnswering({salt("early")});
    EXPECT_THAT([&] { DigestAuthenticator::Authenticate(*hesk, credentials); },
                Fails("Unexpected response: DigestSalt"));
    EXPECT_FALSE(hesk->Authentication);

    HeskSession platformOnly(socket, GrantedSession(), {"platform"});
    EXPECT_THAT([&] { DigestAuthenticator::Authenticate(platformOnly, credentials); },
                Fails("sha1 is not in ValidAuthTypes"));
    // The platform login is allowed here, but the credentials are of the digest kind.
    EXPECT_THROW(PlatformAuthenticator().Authenticate(platformOnly, credentials), engine::ArgumentException);
}

TEST_F(GameSocket, PlatformLoginSendsItsTokenAndSkipsOtherMessages) {
    const PlatformCredentials credentials(R"({"id":7,"signature":"s"})");
    // One answer holds two messages, and the login has to pass over the first to find the request
    // for its token.
    const std::string both = R"({"messages":[)" + salt("noise") + "," + Envelope("RequestAuthToken") + "]}";
    OpenAnswering({Envelope("MessageBundleMessage", both), Envelope("AuthenticationError")});
    EXPECT_FALSE(PlatformAuthenticator().Authenticate(*hesk, credentials));
    // Kept apart from a refusal, which sets Failure, though the call returns false for both.
    EXPECT_TRUE(hesk->Authentication->Error);
    EXPECT_EQ(heard.Take().body, Envelope("StartAuthentication", R"({"authType":"platform"})"));
    // The credentials' text goes in as a JSON object, not as a quoted string.
    EXPECT_EQ(heard.Take().body,
              Envelope("AuthenticateWithPlatformToken", R"({"accountData":{"id":7,"signature":"s"}})"));

    // The server reads the opening frame and hangs up, so the wait must end in an exception that
    // names the awaited message.
    OpenAnswering({});
    EXPECT_THAT([&] { PlatformAuthenticator().Authenticate(*hesk, credentials); },
                Fails("Disconnected while waiting for message with type: RequestAuthToken"));
}

}  // namespace
}  // namespace kvr::testing
