/*
 * Drives the platform provider and its socket against scripted WebSocket servers. A connection
 * sends Authenticate, then asks for the profile, whose answer fills the friends, invitations and
 * blocked lists; later pushes update them. Closes reach the provider through the socket's
 * dispatcher, a little after the socket's state changes, so tests often wait for both. An unclean
 * close starts a reconnect routine, whose waits pass in stepped time. The token is static state of
 * the provider class, separate from any one socket.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "online/platform/json_helper.h"
#include "online/platform/platform_util.h"
#include "support/engine/loopback_server.h"
#include "support/net/session_test.h"
#include "support/online/platform_test.h"

namespace kvr::testing {
namespace {

using namespace online;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The handlers are public because each test is a derived class and could not name a protected one
// as &Provider::Closed. The casts to Provider* make the object's type match that pointer.
class Provider : public PlatformTest {
public:
    void Ignore(const std::shared_ptr<Pong>&) {}
    // Keeps the clean flag of each close in order of arrival: true for an orderly end, false for a
    // cut.
    void Closed(const std::shared_ptr<SocketDisconnected>& message) { closes.push_back(message->Clean); }

    std::vector<bool> closes;

protected:
    /// Signed in on the newest connection, its request for the profile read by the peer: no send of the sign-in is
    /// still on its way, which the peer's end would cut.
    bool signedInAgain() const {
        // One copy serves all the checks below, as the peer may add connections meanwhile. The
        // newest needs two frames, Authenticate and GetProfile, and the empty check must come
        // before back().
        const auto links = peer.Connections();
        return provider->Socket()->State() == SocketState::Authenticated && !links.empty() && links.back().size() >= 2;
    }

    /// Counts the raises of a list's event.
    struct Raises {
        // The callback holds this object's address, so a Raises must stay where it was built. The
        // subscription is declared after count and therefore ends first.
        explicit Raises(PlatformData& list) : subscription(list.OnUpdated.Subscribe([this] { ++count; })) {}
        // Returns the raises since the last call and starts again from zero, so each check covers
        // only the steps just before it.
        int Take() { return std::exchange(count, 0); }
        int count = 0;
        engine::Subscription subscription;
    };

    std::vector<std::string> Names(const std::vector<RosterEntryPtr>& entries) {
        std::vector<std::string> names;
        for (const auto& entry : entries) names.push_back(entry->GetUsername());
        return names;
    }
};

// The online flag is written as a bare JSON boolean; a quoted one does not read, as a later test
// relies on.
std::string Entry(const std::string& id, const std::string& name, bool online) {
    return R"({"accountId":")" + id + R"(","username":")" + name + R"(","online":)" + (online ? "true" : "false") + "}";
}

TEST_F(Provider, SignsInAndFillsItsListsFromTheProfile) {
    // Set before signing in, as the peer sends it in answer to GetProfile. GuidText(1) is the
    // account itself: it receives the invitation from "d" and has sent the one to "e".
    peer.profile = R"({"c":"Profile","v":{"roster":[)" + Entry("b", "Bo+0002", false) + "," +
                   Entry("c", "Cy+0003", true) +
                   R"(],"invitations":{"from":[{"from":"d","fromUsername":"Di+0004",)"
                   R"("to":")" +
                   GuidText(1) + R"("}],"to":[{"from":")" + GuidText(1) +
                   R"(","to":"e","toUsername":"Ed+0005"}]},"blocks":[{"accountId":"f"}],"maxRosterLimit":100}})";
    SignIn();
    EXPECT_EQ(provider->Socket()->State(), SocketState::Authenticated);
    // Online friends come first, so Cy leads although Bo was sent first.
    EXPECT_THAT(Names(provider->Friends.All()), ElementsAre("Cy+0003", "Bo+0002"));
    EXPECT_EQ(provider->Friends.OnlineFriends(), 1);
    EXPECT_EQ(provider->Invitations.ReceivedInvitations().at(0)->From, "d");
    EXPECT_EQ(provider->Invitations.SentInvitations().at(0)->To, "e");
    EXPECT_EQ(provider->Blocked.All().size(), 1);
    // An invitation the account sent counts as pending, one it received does not: "e" passes and
    // "d" fails.
    EXPECT_TRUE(provider->IsFriendOrPendingInvitation("e"));
    EXPECT_TRUE(provider->IsFriendOrPendingInvitation("b"));
    EXPECT_FALSE(provider->IsFriendOrPendingInvitation("d"));
    const auto frames = peer.Connections().at(0);
    ASSERT_EQ(frames.size(), 2);
    EXPECT_THAT(frames[0], HasSubstr(R"({"c":"Authenticate","v":{"client":"plon","token":{"accountID":")"));
    EXPECT_EQ(frames[1], R"({"c":"GetProfile","v":{}})");
}

TEST_F(Provider, KeepsItsListsCurrentWithWhatThePlatformPushes) {
    SignIn();
    Raises friends(provider->Friends), invitations(provider->Invitations), blocked(provider->Blocked);
    const std::string self = GuidText(1);
    Deliver(R"({"c":"Roster","v":{"entries":[)" + Entry("b", "Bo+0002", true) + "," + Entry("c", "Cy+0003", true) +
            "]}}");
    // Holds the entry itself, to show below that an update changes the same object rather than
    // replacing it.
    const RosterEntryPtr bo = provider->Friends.All().at(0);
    // Refers to the provider's own list, so the later checks see each update without fetching it
    // again.
    const auto& live = provider->Friends.All();
    Deliver(R"({"c":"RosterEntry","v":)" + Entry("b", "Bo+0002", false) + "}");
    // One raise for the roster of two entries and one for the single update.
    EXPECT_EQ(friends.Take(), 2);
    // Bo went offline and so moved behind Cy.
    EXPECT_THAT(Names(live), ElementsAre("Cy+0003", "Bo+0002"));
    EXPECT_EQ(live.at(1), bo);
    EXPECT_EQ(provider->Friends.OnlineFriends(), 1);

    Deliver(R"({"c":"InvitationEntry","v":{"from":")" + self + R"(","to":"g","toUsername":"Gil+0007"}})");
    Deliver(R"({"c":"InvitationEntry","v":{"from":")" + self + R"(","to":"g","toUsername":"Gil+0007"}})");
    // The repeated invitation is stored once, yet each arrival raises the event.
    EXPECT_EQ(provider->Invitations.All().size(), 1);
    EXPECT_EQ(invitations.Take(), 2);
    // "g" accepting shows up as a friend entry, which must also take away the pending invitation;
    // both lists raise once.
    Deliver(R"({"c":"RosterEntry","v":)" + Entry("g", "Gil+0007", true) + "}");
    EXPECT_TRUE(provider->Invitations.All().empty());
    EXPECT_EQ(invitations.Take(), 1);
    EXPECT_EQ(friends.Take(), 1);

    // Blocking the same account again is no change, unlike the repeated invitation above. Removing
    // what is not there raises nothing either, so only one raise is counted for these five
    // messages.
    Deliver(R"({"c":"BlockedAccountEntry","v":{"accountId":"h"}})");
    Deliver(R"({"c":"BlockedAccountEntry","v":{"accountId":"h"}})");
    Deliver(R"({"c":"BlockedRemoval","v":{"blockId":"nobody"}})");
    Deliver(R"({"c":"RosterRemoval","v":{"accountId":"nobody"}})");
    Deliver(R"({"c":"InvitationRemoval","v":{"from":"nobody","to":"g"}})");
    EXPECT_EQ(blocked.Take(), 1);
    EXPECT_EQ(friends.Take(), 0);
    EXPECT_EQ(invitations.Take(), 0);
    Deliver(R"({"c":"BlockedRemoval","v":{"blockId":"h"}})");
    Deliver(R"({"c":"RosterRemoval","v":{"accountId":"c"}})");
    EXPECT_TRUE(provider->Blocked.All().empty());
    // Gil is online and leads; Cy is gone.
    EXPECT_THAT(Names(live), ElementsAre("Gil+0007", "Bo+0002"));
    EXPECT_EQ(blocked.Take(), 1);
    EXPECT_EQ(friends.Take(), 1);

    // Clearing recounts, so the next account does not inherit the number.
    provider->ClearUserData();
    EXPECT_EQ(provider->Friends.OnlineFriends(), 0);
    // Three raises in all, although the invitations and blocked lists were already empty.
    EXPECT_EQ(friends.Take() + invitations.Take() + blocked.Take(), 3);
}

TEST_F(Provider, ConnectingAgainLeavesOneSocketWithEachHandlerOnce) {
    SignIn();
    Deliver(R"({"c":"Roster","v":{"entries":[)" + Entry("b", "Bo+0002", true) + "]}}");
    provider->Connect(peer.Url(), "plon");
    // The old account's entries go within Connect, before the new socket has delivered anything.
    EXPECT_TRUE(provider->Friends.All().empty());
    Raises friends(provider->Friends);
    Deliver(R"({"c":"RosterEntry","v":)" + Entry("b", "Bo+0002", true) + "}");
    // If the handlers had been registered twice, this one entry would raise the event twice.
    EXPECT_EQ(friends.Take(), 1);
    EXPECT_TRUE(WaitFor([&] { return signedInAgain(); }));
    // A new socket made a second connection; comparing addresses would not tell, as a new one may take the old's place.
    EXPECT_EQ(peer.Connections().size(), 2u);
}

TEST_F(Provider, RefusesToConnectWithoutAValidToken) {
    // Edits a copy, so AdaToken's own token keeps its signature. Without one, the token is not
    // valid.
    auto unsigned_ = std::make_shared<core::PlatformToken>(*AdaToken());
    unsigned_->Signature.reset();
    PlatformProvider::SetToken(unsigned_);
    provider->Connect(peer.Url(), "plon");
    EXPECT_EQ(Logged::Take("You must have a valid token before connecting!"), 1);
    // Refusing leaves no socket behind at all.
    EXPECT_FALSE(provider->Socket());
    provider->Connect("", "plon");
    // Handlers are added to the socket, so with none there is nothing to add to; the call logs
    // that and returns.
    provider->AddHandler(TypedHandler<Pong>(static_cast<Provider*>(this), &Provider::Ignore));
    EXPECT_EQ(Logged::Take("no platform socket"), 1);
}

TEST_F(Provider, WritesRequestsOnlyWhileConnected) {
    // There is no socket yet, so this request is dropped and not kept for later; the frame count
    // at the end proves it.
    provider->AddFriend("bo@example.invalid");
    SignIn();
    // Takes Authenticate and GetProfile out of the way, so that the next frames are the requests
    // under test.
    peer.received.Take();
    peer.received.Take();
    provider->AddFriend("bo@example.invalid");
    provider->SetUserStatus("In Queue");
    EXPECT_EQ(peer.received.Take(), R"({"c":"CreateInvitation","v":{"username":"bo@example.invalid"}})");
    EXPECT_EQ(peer.received.Take(), R"({"c":"SetStatus","v":{"status":"In Queue"}})");
    // With false the token is kept, as the check below confirms.
    provider->Disconnect(false);
    EXPECT_TRUE(WaitFor([&] { return provider->Socket()->State() == SocketState::Disconnected; }));
    provider->AddFriend("cy@example.invalid");
    EXPECT_TRUE(provider->Token());
    EXPECT_FALSE(provider->Reconnecting());
    // Authenticate, GetProfile, CreateInvitation and SetStatus. The requests made before the
    // sign-in and after the disconnect are not among them.
    EXPECT_EQ(peer.Connections().at(0).size(), 4);
}

TEST_F(Provider, ClearsTheTokenWhenThePlatformRefusesIt) {
    peer.refusal = R"({"c":"ServerError","v":{"msg":"bad token"}})";
    provider->Connect(peer.Url(), "plon");
    // An error before authentication means the token was refused, so it is cleared as well as the
    // link closed.
    EXPECT_TRUE(WaitFor([&] { return !provider->Token(); }));
    EXPECT_TRUE(WaitFor([&] { return provider->Socket()->State() == SocketState::Disconnected; }));
    // Thirty seconds are well past the ten of an ordinary reconnect wait, so a second connection
    // would have shown.
    StepFor(30);
    EXPECT_FALSE(provider->Reconnecting());
    EXPECT_EQ(peer.Connections().size(), 1);
    EXPECT_EQ(PlatformProvider::TokenString(), "null");
}

TEST_F(Provider, KeepsTheTokenOnAServerErrorOnceAuthenticated) {
    SignIn();
    // The same kind of message clears the token during sign-in; after it, the link and the token
    // both stay.
    Deliver(R"({"c":"ServerError","v":{"msg":"busy"}})");
    EXPECT_TRUE(provider->Token());
    EXPECT_TRUE(provider->Connected());
    EXPECT_EQ(PlatformProvider::TokenString(), JsonHelper::Serialize(*AdaToken()));
}

TEST_F(Provider, ReconnectsAfterACutAndAuthenticatesFirstAgain) {
    SignIn();
    // The limit of 7 marks the second profile, so waiting for it below proves that the new
    // connection signed in fully.
    peer.profile = R"({"c":"Profile","v":{"roster":[)" + Entry("b", "Bo+0002", true) + R"(],"maxRosterLimit":7}})";
    peer.CutAll();
    EXPECT_TRUE(WaitFor([&] { return provider->Reconnecting(); }));
    // A second unclean close while it runs starts no other routine.
    provider->Socket()->Dispatcher()->QueueMessage(std::make_shared<SocketDisconnected>(false));
    // The wait is ten seconds: no second connection at 9.5, one by 10.5.
    StepFor(9.5F);
    EXPECT_EQ(peer.Connections().size(), 1);
    StepFor(1);
    EXPECT_TRUE(WaitFor([&] { return provider->MaxRosterLimit == 7; }));
    EXPECT_FALSE(provider->Reconnecting());
    EXPECT_EQ(peer.Connections().size(), 2);
    EXPECT_THAT(peer.Connections().at(1).at(0), HasSubstr(R"({"c":"Authenticate")"));
    EXPECT_THAT(Names(provider->Friends.All()), ElementsAre("Bo+0002"));
}

TEST_F(Provider, ReconnectsAfterEveryCloseOfTheServersButANormalOne) {
    const std::string authenticated =
        R"({"c":"Authenticated","v":{"accountID":")" + GuidText(1) + R"(","username":"Ada+1234"}})";
    const struct {
        // The rows expect a reconnect for each code but 1000, the normal closure.
        int serverCloses;
        bool reconnects;
    } rows[] = {{1000, false}, {1001, true}, {1011, true}, {4000, true}};
    for (const auto& [serverCloses, reconnects] : rows) {
        // The server's handler counts while the test reads, hence atomic. It is declared before
        // the server, which refers to it.
        std::atomic<int> links = 0;
        const WebSocketServer server(
            [&, serverCloses](WebSocketPeer& link) {
                ++links;
                // Reads Authenticate and later GetProfile before answering each, so the close
                // comes only after a complete sign-in.
                link.Receive();
                link.Send(authenticated);
                link.Receive();
                link.Send(peer.profile);
                link.Close(serverCloses);
            },
            Tls());
        // Zeroed so that the previous row's limit cannot pass for this connection's profile.
        provider->MaxRosterLimit = 0;
        provider->Connect(server.Url("/Plon"), "plon");
        closes.clear();
        // Added after Connect, because Connect makes a new socket and handlers belong to the
        // socket.
        provider->AddHandler(TypedHandler<SocketDisconnected>(static_cast<Provider*>(this), &Provider::Closed));
        ASSERT_TRUE(WaitFor([&] { return provider->MaxRosterLimit != 0; }));
        // The close reaches the provider through the dispatcher a moment after the socket's state changes.
        ASSERT_TRUE(WaitFor([&] { return !closes.empty(); }));
        // Long enough to start a routine, too short for its first try.
        StepFor(0.5F);
        EXPECT_EQ(provider->Reconnecting(), reconnects) << serverCloses;
        if (!reconnects) {
            // One second past the delay, so a wrongly started routine would have made a second
            // link.
            StepFor(provider->reconnectDelay + 1);
            EXPECT_EQ(links, 1) << serverCloses;
        }
        EXPECT_TRUE(provider->Token());
    }
}

TEST_F(Provider, NeverReconnectsAfterItsOwnDisconnectHoweverTheLinkThenEnds) {
    std::atomic<int> links = 0;
    // The handler stalls instead of answering the handshake, so the socket is still connecting
    // when Disconnect is called.
    LoopbackServer server(
        [&](Peer& link) {
            ++links;
            link.Stall();
        },
        Tls());
    provider->Connect(server.Address("ws", "/Plon"), "plon");
    ASSERT_TRUE(WaitFor([&] { return links == 1; }));
    // The token is kept, so that a later connect may use it again.
    provider->Disconnect(false);
    // The link ends abnormally before it ever opened.
    server.CutAll();
    ASSERT_TRUE(WaitFor([&] { return provider->Socket()->State() == SocketState::Disconnected; }));
    // The abnormal end would start a routine on its own; the earlier Disconnect must outweigh it.
    StepFor(provider->reconnectDelay + 1);
    EXPECT_FALSE(provider->Reconnecting());
    EXPECT_EQ(links, 1);
    EXPECT_TRUE(provider->Token());
}

TEST_F(Provider, KeepsItsLinkThroughFramesThatDoNotReadAndReconnectsFromAServerItDoesNotTrust) {
    SignIn();
    // In turn: no JSON, an array where an object belongs, no "c", and text where a boolean
    // belongs. Each must be passed over without closing the link.
    for (const std::string garbage :
         {"not json", R"({"c":"RosterEntry","v":[1]})", R"({"v":{}})", R"({"c":"RosterEntry","v":{"online":"yes"}})"})
        peer.Push(garbage);
    // A good frame behind the bad ones: once its entry appears, the bad ones have been passed.
    peer.Push(R"({"c":"RosterEntry","v":)" + Entry("g", "Gus+0007", true) + "}");
    provider->UpdateFriends();
    ASSERT_TRUE(WaitFor([&] { return provider->Friends.GetEntryByID("g") != nullptr; }));
    EXPECT_EQ(provider->Socket()->State(), SocketState::Authenticated);
    EXPECT_FALSE(provider->Reconnecting());
    // Drops what the bad frames logged.
    Logged::TakeAll();

    const TestAuthority stranger;
    std::atomic<int> served = 0;
    // The certificate comes from an authority the client does not know, so the handshake fails and
    // the handler never runs.
    const WebSocketServer untrusted([&](WebSocketPeer&) { ++served; }, ServerTls{stranger.Issue()});
    provider->Connect(untrusted.Url("/Plon"), "plon");
    // A connection that never opened counts as an unclean close and starts the routine.
    ASSERT_TRUE(WaitFor([&] { return provider->Reconnecting(); }));
    EXPECT_EQ(provider->Socket()->Opens(), 0);
    EXPECT_EQ(served, 0);
    Logged::TakeAll();
}

TEST_F(Provider, WaitsForTheNetworkBeforeItsFirstTry) {
    SignIn();
    device->reachability = engine::NetworkReachability::NotReachable;
    peer.CutAll();
    EXPECT_TRUE(WaitFor([&] { return provider->Reconnecting(); }));
    // Three times the usual wait, but without a network no try is made.
    StepFor(30);
    EXPECT_EQ(peer.Connections().size(), 1);
    device->reachability = engine::NetworkReachability::LocalNetwork;
    // The ten seconds start when the network is back, not at the cut: nothing at 9.5, a connection
    // by 10.5.
    StepFor(9.5F);
    EXPECT_EQ(peer.Connections().size(), 1);
    StepFor(1);
    EXPECT_TRUE(WaitFor([&] { return peer.Connections().size() == 2; }));
    EXPECT_TRUE(WaitFor([&] { return signedInAgain(); }));
}

TEST_F(Provider, WaitsAMinuteBetweenTriesAfterSixFailures) {
    const ClosedPort closed;
    provider->Connect(closed.Address("wss") + "/Plon", "plon");
    EXPECT_TRUE(WaitFor([&] { return provider->Reconnecting(); }));
    // The sixth try begins a minute after the close.
    EXPECT_FALSE(StepOutsideConnects([&] { return provider->reconnectDelay == 60; }, 59));
    // Six waits of ten seconds make 60, so the 59 above are not enough. The extra time leaves room
    // for the sixth failure to be noticed and the delay to become 60.
    EXPECT_TRUE(StepOutsideConnects([&] { return provider->reconnectDelay == 60; }, 30));
    EXPECT_EQ(Logged::Take("Unable to connect to platform provider after 60 seconds"), 1);
    // The log reports the failures, but the routine goes on trying.
    EXPECT_TRUE(provider->Reconnecting());
}

TEST_F(Provider, CountsALinkThatOpenedAndDroppedBetweenTwoFramesAsAFailedTry) {
    SignIn();
    // Shortens the waits between tries; the longer delay after six failures is still 60.
    provider->reconnectDelay = 1;
    // Waits in real time, running no frame, so that the provider never sees the link open.
    const auto await = [](const auto& condition) {
        // Measured on the steady clock, as no frame runs to move stepped time. The condition is
        // evaluated once more after the loop, so a timeout returns its true state.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        return condition();
    };
    const auto disconnected = [&] { return provider->Socket()->State() == SocketState::Disconnected; };
    // Each round cuts the current link and lets the next try begin. Round 1 cuts the first
    // sign-in; round 6 cuts the fifth try's link and starts the sixth try.
    for (std::size_t link = 1; link <= 6; ++link) {
        peer.CutAll();
        ASSERT_TRUE(await(disconnected));
        // The first cut's close reaches the provider through its dispatcher, whose queue another thread may hold.
        ASSERT_TRUE(WaitFor([&] { return provider->Reconnecting(); }));
        // Stops at the frame in which the try starts, so that the link opens with no frame
        // running.
        ASSERT_TRUE(StepUntil([&] { return !disconnected(); }, 5));
        // In round 1 this waits for a second connection with a frame read, which shows that the
        // link really opened before the next cut.
        ASSERT_TRUE(await([&] {
            const auto links = peer.Connections();
            return links.size() > link && !links.back().empty();
        }));
    }
    // Six tries have begun, but only five have failed, so the delay is unchanged.
    EXPECT_EQ(provider->reconnectDelay, 1);
    // The sixth try's link drops as well.
    peer.CutAll();
    ASSERT_TRUE(await(disconnected));
    // Now the sixth has failed too, and the delay goes from 1 to 60.
    ASSERT_TRUE(StepUntil([&] { return provider->reconnectDelay == 60; }, 1));
    EXPECT_EQ(Logged::Take("Unable to connect to platform provider after 60 seconds"), 1);
    EXPECT_FALSE(StepOutsideConnects([&] { return peer.Connections().size() > 7; }, 59));
    EXPECT_TRUE(StepOutsideConnects([&] { return signedInAgain(); }, 2));
    // The first sign-in, six tries that dropped, and the one made after the minute.
    EXPECT_EQ(peer.Connections().size(), 8);
    // Signing in again does not by itself put the delay back.
    EXPECT_EQ(provider->reconnectDelay, 60);
    // The answer to a dropped link's "Authenticate" may still ask for its profile.
    Logged::Take("Trying to send a message when the socket is disconnected!");
}

TEST_F(Provider, StopsReconnectingAtALogOutDuringAConnect) {
    const ClosedPort closed;
    provider->Connect(closed.Address("wss") + "/Plon", "plon");
    // With true the token is cleared too, so the routine has nothing left to reconnect with.
    provider->Disconnect(true);
    // The refused connect may already have been reported by the time of the log-out.
    EXPECT_THAT(provider->Socket()->State(), AnyOf(SocketState::Closing, SocketState::Disconnected));
    EXPECT_TRUE(WaitFor([&] { return provider->Socket()->State() == SocketState::Disconnected; }));
    StepFor(30);
    EXPECT_FALSE(provider->Reconnecting());
    EXPECT_FALSE(provider->Token());
}

TEST_F(Provider, ReconnectsOnlyWhileItHoldsAValidToken) {
    auto unsigned_ = std::make_shared<core::PlatformToken>(*AdaToken());
    unsigned_->Signature.reset();
    // The token is lost either before the cut, when no try may follow, or during the wait, when
    // the running routine must give up. Null and unsigned tokens must behave alike.
    const struct {
        const char* row;
        bool tokenGoesBeforeTheCut;
        std::shared_ptr<const core::PlatformToken> token;
    } rows[] = {{"cleared while waiting", false, nullptr},
                {"unsigned while waiting", false, unsigned_},
                {"cleared before the cut", true, nullptr},
                {"unsigned before the cut", true, unsigned_}};
    for (const auto& [row, tokenGoesBeforeTheCut, token] : rows) {
        // The previous row took the valid token away, and signing in needs one.
        PlatformProvider::SetToken(AdaToken());
        provider->MaxRosterLimit = 0;
        SignIn();
        // The peer serves all the rows and its connections add up, so each row compares with its
        // own starting count.
        const std::size_t links = peer.Connections().size();
        closes.clear();
        provider->AddHandler(TypedHandler<SocketDisconnected>(static_cast<Provider*>(this), &Provider::Closed));
        if (tokenGoesBeforeTheCut) PlatformProvider::SetToken(token);
        peer.CutAll();
        ASSERT_TRUE(WaitFor([&] { return !closes.empty(); })) << row;
        // Exactly one close per cut, reported as unclean.
        EXPECT_THAT(closes, ElementsAre(false)) << row;
        if (!tokenGoesBeforeTheCut) {
            EXPECT_TRUE(provider->Reconnecting()) << row;
            PlatformProvider::SetToken(token);
        }
        // Past the ten-second wait, so a try would have been made if the token had not been
        // checked.
        StepFor(30);
        EXPECT_FALSE(provider->Reconnecting()) << row;
        EXPECT_EQ(peer.Connections().size(), links) << row;
        EXPECT_EQ(provider->Socket()->State(), SocketState::Disconnected) << row;
    }
}

TEST_F(Provider, KeepsARoutineThatMetAConnectingSocketRecordedUntilDisconnected) {
    // Never answers the handshake, which keeps the socket connecting throughout the test.
    const LoopbackServer stalling([](Peer& peer) { peer.Stall(); }, Tls());
    provider->Connect(stalling.Address("ws", "/Plon"), "plon");
    const auto close = [&] {
        // Queues a close the socket did not have, then runs a frame to deliver it. The provider
        // thus starts a routine while the socket is still connecting.
        provider->Socket()->Dispatcher()->QueueMessage(std::make_shared<SocketDisconnected>(false));
        Step();
    };
    close();
    EXPECT_EQ(Logged::Take("reconnect started while socket is already connecting"), 1);
    // The routine logs and makes no try, but stays recorded as running.
    EXPECT_TRUE(provider->Reconnecting());
    close();
    // Because of that record the second close starts no other routine, so nothing more is logged.
    EXPECT_EQ(Logged::Take("reconnect started while socket is already connecting"), 0);
    provider->Disconnect(false);
    EXPECT_FALSE(provider->Reconnecting());
}

TEST_F(Provider, SocketSendsNothingButAuthenticateUntilItIsAuthenticated) {
    // Used without the provider, so the test sees the socket's own rules.
    PlatformWebSocket socket(peer.Url(), "plon", true);
    socket.Write(std::make_shared<GetProfile>());
    EXPECT_EQ(Logged::Take("Trying to send a message when the socket is disconnected!"), 1);
    socket.Connect(AdaToken());
    ASSERT_TRUE(WaitFor([&] { return socket.State() == SocketState::Connected; }));
    socket.Write(std::make_shared<GetProfile>());
    // Connected is not yet authenticated, so the request is logged and dropped. The Ping arriving
    // right behind Authenticate below shows that it was not kept either.
    EXPECT_EQ(Logged::Take("Trying to send a message that requires authentication before the user is authenticated!"),
              1);
    // Ping needs no authentication and may go out at once.
    socket.Write(std::make_shared<Ping>());
    EXPECT_THAT(peer.received.Take(), HasSubstr(R"({"c":"Authenticate")"));
    EXPECT_EQ(peer.received.Take(), R"({"c":"Ping","v":{"time":1700000000000}})");

    socket.Dispatcher()->AddHandler(TypedHandler<SocketDisconnected>(static_cast<Provider*>(this), &Provider::Closed));
    // Runs the dispatcher's routine on the test's frames, as there is no provider here to do it.
    Start(socket.Dispatcher()->DispatchMessages());
    ASSERT_TRUE(WaitFor([&] { return socket.State() == SocketState::Authenticated; }));
    socket.Write(std::make_shared<GetRoster>());
    EXPECT_EQ(peer.received.Take(), R"({"c":"GetRoster","v":{}})");
    socket.Disconnect();
    // Refused straight after Disconnect, without waiting for the close to complete.
    socket.Write(std::make_shared<Ping>());
    EXPECT_EQ(Logged::Take("Trying to send a message when the socket is disconnected!"), 1);
    ASSERT_TRUE(WaitFor([&] { return !closes.empty(); }));
    EXPECT_THAT(closes, ElementsAre(true));
}

TEST_F(Provider, SocketBeginsEachConnectionWithAuthenticateBeforeWhatWasWrittenWhileConnecting) {
    PlatformWebSocket socket(peer.Url(), "plon", true);
    socket.Connect(AdaToken());
    // Written while the socket is still connecting, this is kept and not dropped, but must follow
    // Authenticate on the wire.
    socket.Write(std::make_shared<Ping>());
    EXPECT_THAT(peer.received.Take(), HasSubstr(R"({"c":"Authenticate")"));
    EXPECT_THAT(peer.received.Take(), HasSubstr(R"({"c":"Ping")"));
}

TEST_F(Provider, SocketClosedWhileConnectingNeverAuthenticates) {
    PlatformWebSocket socket(peer.Url(), "plon", true);
    socket.Dispatcher()->AddHandler(TypedHandler<SocketDisconnected>(static_cast<Provider*>(this), &Provider::Closed));
    Start(socket.Dispatcher()->DispatchMessages());
    socket.Connect(AdaToken());
    socket.Disconnect();
    // The state changes within Disconnect, while the close itself is reported later.
    EXPECT_EQ(socket.State(), SocketState::Closing);
    ASSERT_TRUE(WaitFor([&] { return !closes.empty(); }));
    // Giving up a connection attempt on purpose counts as clean.
    EXPECT_THAT(closes, ElementsAre(true));
    EXPECT_EQ(socket.State(), SocketState::Disconnected);
    // The server may or may not have seen a connection. If it did, no frame may have been read
    // from it.
    for (const auto& frames : peer.Connections()) EXPECT_TRUE(frames.empty());
}

TEST_F(Provider, SocketReportsACutAsUnclean) {
    PlatformWebSocket socket(peer.Url(), "plon", true);
    socket.Dispatcher()->AddHandler(TypedHandler<SocketDisconnected>(static_cast<Provider*>(this), &Provider::Closed));
    Start(socket.Dispatcher()->DispatchMessages());
    socket.Connect(AdaToken());
    ASSERT_TRUE(WaitFor([&] { return socket.State() == SocketState::Authenticated; }));
    peer.CutAll();
    ASSERT_TRUE(WaitFor([&] { return !closes.empty(); }));
    EXPECT_THAT(closes, ElementsAre(false));
    // Disposing also lets go of the dispatcher, so it must not be used through the socket
    // afterwards.
    socket.Dispose();
    EXPECT_EQ(socket.State(), SocketState::Disposed);
    EXPECT_FALSE(socket.Dispatcher());
}

}  // namespace
}  // namespace kvr::testing
