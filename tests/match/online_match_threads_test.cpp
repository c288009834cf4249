/*
 * Plays a match against a test server that cuts its links, and checks that traffic both ways stays
 * complete and in order and that a match can be torn down while traffic is under way. Each test
 * sets up the server and its queue before Play starts the match, then steps until a condition
 * holds. What the client hears gathers in heard and what it writes gathers in the server, and the
 * first test checks both by number.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/base/value.h"
#include "support/logged.h"
#include "support/match/online_match_test.h"
#include "ui/dialogs/activity_icons.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;

engine::Value answer(int number) {
    return engine::Value(engine::Value::Map{{"name", "Answer"}, {"value", engine::Value::Map{{"n", number}}}});
}

class OnlineMatchUnderCuts : public OnlineMatchTest {
protected:
    /// Steps without moving the clock, so that only the cuts break the links, until the condition holds or a
    /// two minutes have passed.
    bool Settle(const std::function<bool()>& condition) {
        // WaitFor gives up at a limit of its own, so up to twelve waits follow one another and the
        // first that succeeds ends them.
        for (int round = 0; round < 12; ++round)
            if (WaitFor([&] { return condition(); })) return true;
        return false;
    }
};

TEST_F(OnlineMatchUnderCuts, TenThousandMessagesEachWayArriveOnceAndInOrder) {
    constexpr int Count = 10000;
    Serve({.cutChance = 0.003, .seed = 7});
    QueueJoined(Count);
    const auto icon =
        Build(R"({"use": "templates/ui/connectivity_icon"})")->GetComponentInChildren<ui::ConnectivityIcon>();
    ASSERT_TRUE(icon);
    const auto shown = [&] { return icon->Animator->GetBool("Visible"); };
    const auto match = Play();
    int shownWhileLinked = 0, reconnectsSeen = 0, shownWhileReconnecting = 0;
    // The client writes as the server does, a window ahead of what it has heard, so that what a rejoin sends again
    // stays small.
    int written = 0;
    // Settle calls this at every check, so it drives the test as well as judging it: it writes,
    // samples the icon, then tells whether all is done. With 100 names heard it writes until 132
    // messages are out.
    const auto done = [&] {
        while (written < Count && written < static_cast<int>(heard.names.size()) + 32) match->Write(answer(++written));
        if (match->Reconnecting()) {
            ++reconnectsSeen;
            shownWhileReconnecting += shown();
        } else {
            shownWhileLinked += shown();
        }
        // The two directions finish independently, and an acknowledgement can lag behind its
        // message, so all three counts must be reached.
        return heard.names.size() >= Count && server->Received().size() >= Count && server->Acknowledged() >= Count;
    };
    ASSERT_TRUE(Settle(done)) << heard.names.size() << " heard, " << server->Received().size() << " received, "
                              << server->Acknowledged() << " acknowledged, " << server->Connections()
                              << " connections, " << server->Cuts() << " cuts, " << match->leaves << " leaves, "
                              << match->reloads << " reloads";

    ASSERT_EQ(heard.names.size(), Count);
    for (int number = 0; number < Count; ++number) ASSERT_EQ(heard.names[number], std::to_string(number));
    const std::map<int, std::string> received = server->Received();
    ASSERT_EQ(received.size(), Count);
    // The client numbers its messages from 1, while the names it hears start at 0. The closing
    // brace in the searched text keeps 1 from matching 10.
    for (const auto& [counter, body] : received)
        ASSERT_NE(body.find(R"("n":)" + std::to_string(counter) + "}"), std::string::npos) << counter;
    const std::vector<int> order = server->ArrivalOrder();
    EXPECT_TRUE(std::ranges::is_sorted(order));
    EXPECT_GT(server->Cuts(), 5) << "the links were cut";
    // The first connection is a join, and each later one must have been a rejoin.
    EXPECT_EQ(server->Rejoins(), server->Connections() - 1);
    EXPECT_EQ(match->leaves + match->reloads, 0);
    EXPECT_FALSE(match->Reconnecting());
    EXPECT_EQ(shownWhileLinked, 0) << "the icon shows only while the match reconnects";
    EXPECT_EQ(shownWhileReconnecting, reconnectsSeen);
    EXPECT_GT(reconnectsSeen, 0);
    engine::DestroyImmediate(match->sceneObject());
    Logged::TakeAll();
}

TEST_F(OnlineMatchUnderCuts, DisposalAndDestructionRaceTheSocketsThreads) {
    Serve({.window = 64});
    QueueJoined(2000);
    // Disposed while it reconnects, with a close on its way.
    const auto disposed = Play();
    ASSERT_TRUE(WaitFor([&] { return heard.names.size() >= 10; }));
    server->CutAll();
    ASSERT_TRUE(WaitFor([&] { return disposed->Reconnecting(); }));
    disposed->Dispose();
    // These steps let work that was under way at the disposal arrive; it must neither resume the
    // reconnecting nor cause a leave or a reload.
    Step(3);
    EXPECT_FALSE(disposed->Reconnecting());
    EXPECT_EQ(disposed->leaves + disposed->reloads, 0);
    engine::DestroyImmediate(disposed->sceneObject());

    // Destroyed while frames pour in, some of them posted and not yet run.
    const auto destroyed = Play();
    ASSERT_TRUE(WaitFor([&] { return server->Acknowledged() >= 20; }));
    engine::DestroyImmediate(destroyed->sceneObject());
    Step(5);
    // The reference tests false once its object is destroyed.
    EXPECT_FALSE(destroyed);
    Logged::TakeAll();
}

}  // namespace
}  // namespace kvr::match
