/*
 * Sends messages through a session provider and checks who hears them, in which order, and how a
 * waiting command ends. The fixture puts envelopes in the session's incoming list, Step lets the
 * provider deliver them, and the listener notes what arrives in one list, so an expected list such
 * as 100, 1, 100, 2 also proves the order. The last two tests use commands that write a message
 * and complete with its answer or with the end of the session.
 */
#include "commands/commands.h"
#include "net/json/json.h"
#include "net/payloads/leaderboards.h"
#include "net/payloads/matchmaking.h"
#include "net/session/await_response.h"
#include "support/core/thrown.h"
#include "support/logged.h"
#include "support/net/session_test.h"

namespace kvr::net {
namespace {

using namespace engine;
using namespace kvr::testing;
using ::testing::ElementsAre;

/// Notes each wait time that it hears, and -1 for a disconnection.
struct Listener : Tracked, IMessageToCommandFactory {
    // The number is noted before the hook runs, so a hook can tell from heard.back() which message
    // it is in, and a hook that throws loses no note.
    void OnQueued(MatchQueueEntered& message) {
        heard.push_back(message.EstimatedWaitTime);
        if (afterMessage) afterMessage();
    }

    void OnDisconnected(SessionProvider::Disconnected& event) {
        heard.push_back(-1);
        end = event;
        if (afterEnd) afterEnd();
    }

    // The 100 is noted when the command runs, not when it is made, so its place in the list shows
    // when the command started.
    commands::CommandPtr Create(const std::shared_ptr<core::KVREvent>&) override {
        return commands::AtomicAction([this] { heard.push_back(100); });
    }

    std::vector<int> heard;
    SessionProvider::Disconnected end;
    std::function<void()> afterMessage;
    std::function<void()> afterEnd;
};

class SessionProviderTest : public SessionTest {
protected:
    // The listeners belong to the provider, not to a session: they are added once, before the
    // first Connect, and still hear messages after a later one.
    SessionProviderTest() {
        provider->AddListener<MatchQueueEntered>(listener.get(), &Listener::OnQueued);
        provider->AddListener<SessionProvider::Disconnected>(listener.get(), &Listener::OnDisconnected);
        Connect();
    }

    void queueUp(std::initializer_list<int> waits) {
        for (int wait : waits) {
            session->incoming.push_back(
                Envelope("MatchQueueEntered", R"({"estimatedWaitTime":)" + std::to_string(wait) + "}"));
        }
    }

    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(SessionProviderTest, WritesOnlyThroughItsOneActiveSession) {
    provider->WriteSimpleMessage("Ping");
    EXPECT_THAT(Sent(), ElementsAre(Envelope("Ping", "null")));
    EXPECT_THAT([&] { provider->Initialize(session); },
                Fails("Close the prevous connection before opening a new connection!"));

    provider->Logout();
    EXPECT_EQ(session->closedFor, DisconnectReasons::Logout);
    EXPECT_THAT([&] { provider->WriteSimpleMessage("Ping"); }, Fails("Session not initialized."));
}

TEST_F(SessionProviderTest, AMessagesCommandStartsBeforeItsListenersHearIt) {
    provider->SetMessageFactory(listener);
    queueUp({1, 2});
    Step();
    // The second command waits until the first message has been heard; starting both at once would
    // give 100, 100, 1, 2.
    EXPECT_THAT(listener->heard, ElementsAre(100, 1, 100, 2));
}

TEST_F(SessionProviderTest, ASuspendedQueueKeepsTheRestAndAFailingListenerStopsNothing) {
    // Message 1 throws and 2 suspends the queue from inside its own delivery, so 3 has to wait for
    // ResumeQueue and the Step after it.
    listener->afterMessage = [&] {
        if (listener->heard.back() == 1) throw Exception("listener broke");
        if (listener->heard.back() == 2) provider->SuspendQueue();
    };
    queueUp({1, 2, 3});
    Step(2);
    EXPECT_THAT(listener->heard, ElementsAre(1, 2));
    EXPECT_EQ(Logged::Take("listener broke"), 1);
    provider->ResumeQueue();
    Step();
    EXPECT_THAT(listener->heard, ElementsAre(1, 2, 3));
}

TEST_F(SessionProviderTest, TheLastMessagesComeBeforeTheDisconnectionWhoseListenerMayConnectAgain) {
    listener->afterEnd = [&] { Connect(); };
    queueUp({1});
    // The 1 is still undelivered here, so the end of the session must first hand out what had come
    // in.
    Disconnect();
    EXPECT_EQ(listener->end.Reason, DisconnectReasons::Timeout);
    EXPECT_THAT(listener->end.RecentLatencySamples, ElementsAre(42));
    EXPECT_EQ(listener->end.SessionLength, 90);

    queueUp({2});
    Step();
    EXPECT_THAT(listener->heard, ElementsAre(1, -1, 2));
}

TEST_F(SessionProviderTest, AnOfflineMessageTakesTheSameRoadAndWarnsWhenUnheard) {
    const auto message = std::make_shared<MatchQueueEntered>();
    message->EstimatedWaitTime = 7;
    // With true, the listener has heard the message by the time the call returns, without a Step.
    provider->DispatchOfflineMessage(message, true);
    EXPECT_THAT(listener->heard, ElementsAre(7));

    Logged::TakeAll();
    provider->DispatchOfflineMessage(std::make_shared<MatchFound>());
    Receive("MatchFound");
    EXPECT_EQ(Logged::Take("Dropping unhandled event"), 1);
    EXPECT_THROW(provider->DispatchOfflineMessage(std::make_shared<SessionProvider::Connected>(), true), Exception);
}

TEST_F(SessionProviderTest, AnAwaitingCommandEndsWithTheAnswerThatItsFilterAcceptsOrWithTheSession) {
    const auto await = [&](int wait) {
        const auto command = std::make_shared<WriteToSessionAndAwaitResponse<MatchQueueEntered>>(
            provider, Value("hello"), [wait](const MatchQueueEntered& each) { return each.EstimatedWaitTime == wait; });
        executor->Execute(command);
        return command;
    };
    const auto answered = await(2);
    const auto ignored = await(9);
    EXPECT_EQ(Sent().size(), 2U);
    // The filter for 2 passes over 1, completes on 2 and is not disturbed by 3; the filter for 9
    // accepts none of them and goes on waiting.
    queueUp({1, 2, 3});
    Step(2);
    ASSERT_TRUE(answered->Completed());
    EXPECT_EQ(answered->Response()->EstimatedWaitTime, 2);
    EXPECT_FALSE(ignored->Completed());

    // The answer is kept as it was heard, not as a copy.
    const auto offline = await(7);
    const auto seven = std::make_shared<MatchQueueEntered>();
    seven->EstimatedWaitTime = 7;
    provider->DispatchOfflineMessage(seven);
    Step();
    EXPECT_EQ(offline->Response(), seven);

    Disconnect();
    EXPECT_TRUE(ignored->Completed());
    // The end of the session completes the command that still waits, with code -1; the answered
    // one keeps its success.
    EXPECT_EQ(ignored->Status().Code, -1);
    EXPECT_EQ(MessageOf(ignored->Status().Exception), "Disconnected. Reason: Timeout");
    EXPECT_TRUE(answered->Status().Succeeded());
}

TEST_F(SessionProviderTest, ARefusalEndsTheWaitForEitherAnswerAsASuccessAndADisconnectionAsAFailure) {
    using AwaitRankings = WriteToSessionAndAwaitResponse<LeaderBoardRankings, LeaderBoardQueryFailed>;
    const auto await = [&] {
        const auto command = std::make_shared<AwaitRankings>(
            provider, std::make_shared<GetLeaderBoardRankings>(GetLeaderBoardRankings{{"weekly"}, 10}));
        executor->Execute(command);
        return command;
    };
    const auto refused = await();
    EXPECT_THAT(Sent(), ElementsAre(Envelope("GetLeaderBoardRankings", R"({"boardNames":["weekly"],"count":10})")));
    Receive("LeaderBoardQueryFailed", R"({"error":"closed"})");
    ASSERT_TRUE(refused->Completed());
    // A refusal is an answer that came, so Status succeeds and a caller learns of the refusal from
    // ResponseResult. Error, further down, means that no answer came, and then both responses are
    // empty.
    EXPECT_EQ(refused->ResponseResult(), SessionResponseResult::Failure);
    EXPECT_EQ(refused->FailureResponse()->Error, "closed");
    EXPECT_TRUE(refused->Status().Succeeded());

    const auto cut = await();
    Disconnect();
    ASSERT_TRUE(cut->Completed());
    EXPECT_EQ(cut->ResponseResult(), SessionResponseResult::Error);
    EXPECT_EQ(cut->Status().Code, -1);
    EXPECT_EQ(MessageOf(cut->Status().Exception), "Disconnected. Reason: Timeout");
    EXPECT_FALSE(cut->SuccessResponse() || cut->FailureResponse());
}

}  // namespace
}  // namespace kvr::net
