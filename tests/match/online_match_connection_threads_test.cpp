/*
 * Checks how an online match orders, acknowledges and resends numbered frames, first on the plain
 * ordering and parsing rules and then against a server that runs on a thread of its own. A text
 * frame starts with eight characters: a counter, or a prefix that marks a pong or an
 * acknowledgement. A typical test starts the server, queues messages, joins, and then waits on
 * conditions while frames are stepped, because the server works in real time and the match in
 * engine time. What the match delivered is read from heard, what reached the server from the
 * server object, and how a match gave up from its counts of leaves and reloads.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <thread>

#include "engine/base/value.h"
#include "match/online/online_frames.h"
#include "net/records/pbm_messages.h"
#include "support/logged.h"
#include "support/match/online_match_test.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace std::string_literals;

// The end is excluded: numbers(0, 3) gives "0", "1" and "2".
std::vector<std::string> numbers(int from, int to) {
    std::vector<std::string> texts;
    for (int number = from; number < to; ++number) texts.push_back(std::to_string(number));
    return texts;
}

// The number n lets a test recognise this answer in what the server received.
engine::Value answer(int number) {
    return engine::Value(engine::Value::Map{{"name", "Answer"}, {"value", engine::Value::Map{{"n", number}}}});
}

// The order of what the server numbers, as a plain rule.

TEST(ReceiveOrder, ReleasesInCounterOrderParksEarlyFramesAndDropsStaleOnes) {
    const net::Payload first(engine::Value(1)), second(engine::Value(2)), third(engine::Value(3));
    ReceiveOrder order;
    std::vector<net::Payload> released;
    EXPECT_EQ(order.Accept(1, second, released), ReceiveOrder::Outcome::Parked);
    // A second frame for a parked counter is also reported as parked, although its body is
    // discarded.
    EXPECT_EQ(order.Accept(1, third, released), ReceiveOrder::Outcome::Parked);
    EXPECT_TRUE(released.empty());
    // Counter 0 fills the gap, so this one call releases its own message and then the parked one
    // behind it.
    EXPECT_EQ(order.Accept(0, first, released), ReceiveOrder::Outcome::Released);
    // The copy that came first of a parked counter is the one kept.
    EXPECT_THAT(released, ElementsAre(first, second));
    // Counter 1 has already had its turn, so a copy is now stale instead of parked.
    EXPECT_EQ(order.Accept(1, third, released), ReceiveOrder::Outcome::Stale);
    // Current is the next counter expected: 0 and 1 are done, so it is 2.
    EXPECT_EQ(order.Current(), 2);
}

TEST(ReceiveOrder, ACounterWhoseBodyDidNotReadTakesItsTurnAndReleasesNothing) {
    const net::Payload after(engine::Value(3));
    ReceiveOrder order;
    std::vector<net::Payload> released;
    order.Accept(1, after, released);
    // An empty payload stands for a body that did not read. It still uses up counter 0, otherwise
    // counter 1 would stay parked for good.
    order.Accept(0, net::Payload(), released);
    EXPECT_THAT(released, ElementsAre(after));
    EXPECT_EQ(order.Current(), 2);
    EXPECT_EQ(order.ParkedCount(), 0);
}

// Signs, blanks and trailing letters are refused although common number parsing would take some of
// them, and nine digits are refused too, not cut to eight.
TEST(OnlineFrames, ReadsTheCounterOfExactlyEightDigits) {
    const struct {
        std::string prefix;
        std::optional<int> counter;
    } rows[] = {{"00000000", 0},
                {"00000012", 12},
                {"99999999", 99999999},
                {"0000001", std::nullopt},
                {"-0000001", std::nullopt},
                {"+0000001", std::nullopt},
                {" 0000001", std::nullopt},
                {"0000001a", std::nullopt},
                {"000000012", std::nullopt},
                {"", std::nullopt}};
    for (const auto& row : rows) EXPECT_EQ(OnlineFrames::ReadCounter(row.prefix), row.counter) << row.prefix;
    EXPECT_EQ(OnlineFrames::FormatCounter(9), "00000009");
    // 99999999 is the largest counter that fits. One more needs nine digits, which would shift the
    // start of the body, so formatting throws.
    EXPECT_THROW(OnlineFrames::FormatCounter(100'000'000), engine::ArgumentOutOfRangeException);
}

class Frames : public OnlineMatchTest {};

TEST_F(Frames, SortsFramesByPrefixAndNamesWhatDoesNotRead) {
    using Kind = OnlineFrames::Frame::Kind;
    // The prefix alone decides the kind. A frame with a good counter stays Numbered even when its
    // body is missing, malformed, null, of an unknown name or nested too deeply, so that the
    // counter can still be used up.
    const struct {
        std::string text;
        Kind kind;
        bool message;
    } rows[] = {{"90000000", Kind::Pong, false},
                {"91000000" + R"({"name":"AckMsg","value":{"counter":"00000004"}})"s, Kind::Ack, false},
                {"00000004" + Joined(4), Kind::Numbered, true},
                {"00000004not json", Kind::Numbered, false},
                {"00000004", Kind::Numbered, false},
                {"00000004null", Kind::Numbered, false},
                {"00000004{\"name\":\"NoSuchMessage\",\"value\":{}}", Kind::Numbered, false},
                {"00000004[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]",
                 Kind::Numbered, false},
                {"0000004", Kind::Unreadable, false},
                {"abcdefgh" + Joined(4), Kind::Unreadable, false},
                {"-0000004" + Joined(4), Kind::Unreadable, false}};
    for (const auto& row : rows) {
        const OnlineFrames::Frame frame = OnlineFrames::Read(row.text);
        EXPECT_EQ(frame.kind, row.kind) << row.text;
        EXPECT_EQ(static_cast<bool>(frame.message), row.message) << row.text;
        // A problem is expected exactly where a message should have been read and was not; a pong
        // or an acknowledgement carries none and is no problem.
        EXPECT_EQ(frame.problem.empty(), row.message || row.kind == Kind::Pong || row.kind == Kind::Ack) << row.text;
    }
    // The acknowledged counter stays text, with its leading zeros.
    EXPECT_EQ(OnlineFrames::Read(rows[1].text).acknowledged, "00000004");

    // A prefix that is no counter is the text's first 8 characters, never a part of one, and a byte that makes no
    // character counts as one.
    const struct {
        std::string text;
        std::string prefix;
    } prefixes[] = {
        {"abcdefg\u00e9h{}", "abcdefg\u00e9"},
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9{}", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"},
        {"\xff\xfe"
         "abcdef{}",
         "\ufffd\ufffd"
         "abcdef"},
        {"\u00e9\u00e9\u00e9", ""}};
    // In the first row the eighth character takes two bytes, so the prefix is nine bytes long;
    // cutting at eight would leave half a character. In the third row each invalid byte becomes
    // one replacement character. Three characters are too few, so the last prefix is empty.
    for (const auto& row : prefixes) {
        const OnlineFrames::Frame frame = OnlineFrames::Read(row.text);
        EXPECT_EQ(frame.kind, Kind::Unreadable) << row.text;
        EXPECT_EQ(frame.prefix, row.prefix) << row.text;
    }
}

// Against a real server.

class OnlineMatch : public OnlineMatchTest {};

TEST_F(OnlineMatch, PlaysOverPlainAndSecureSocketsInBothDirections) {
    for (const bool secure : {false, true}) {
        Serve({}, secure);
        // These two belong to the fixture and outlive the round. Without the reset, the second
        // server's messages would not be numbered from 0 again.
        heard.names.clear();
        queued = 0;
        QueueJoined(3);
        const auto match = Play();
        ASSERT_TRUE(WaitFor([&] { return heard.names.size() == 3; }));
        EXPECT_THAT(heard.names, ElementsAreArray(numbers(0, 3)));
        match->Write(answer(1));
        match->Write(answer(2));
        // Waits for both directions, since the answers and the acknowledgements travel
        // independently.
        ASSERT_TRUE(WaitFor([&] { return server->Received().size() == 2 && server->Acknowledged() == 3; }));
        // The match numbers its own frames from 1, while the server's frames start at 0.
        EXPECT_THAT(server->ArrivalOrder(), ElementsAre(1, 2));
        EXPECT_THAT(server->Received().at(1), HasSubstr(R"("n":1)"));
        ASSERT_TRUE(WaitFor([&] { return match->GetUnackedMessages().empty(); }));
        EXPECT_THAT(server->Acks(), ElementsAre("00000000", "00000001", "00000002"));
        engine::DestroyImmediate(match->sceneObject());
    }
}

TEST_F(OnlineMatch, ParksEarlyFramesDropsRepeatsAndAcknowledgesEveryNumberedFrame) {
    Serve();
    QueueJoined(1);
    const auto match = Play();
    // With 0 taken, 2 is parked, 1 releases 1 and 2, and the second 2 and the 0 are stale. All of
    // them are acknowledged in order of arrival, whatever becomes of them.
    for (const int counter : {2, 1, 2, 0}) server->SendRaw(OnlineFrames::FormatCounter(counter) + Joined(counter));
    ASSERT_TRUE(WaitFor([&] { return server->Acks().size() == 5; }));
    // Two more frames give a wrongly delivered repeat the chance to show up.
    Step(2);
    EXPECT_THAT(heard.names, ElementsAre("0", "1", "2"));
    EXPECT_THAT(server->Acks(), ElementsAre("00000000", "00000002", "00000001", "00000002", "00000000"));
    EXPECT_EQ(match->CurrentCounter(), 3);
}

// Of the five frames, only the one with counter 2 is good. It is parked until "00000001{oops" uses
// up counter 1 without a message, so "0" and "2" are heard and the next counter is 3.
TEST_F(OnlineMatch, SkipsBadFramesAndLetsABodyThatDoesNotReadUseUpItsCounter) {
    Serve();
    QueueJoined(1);
    const auto match = Play();
    for (const std::string& frame :
         {"short"s, "12ab5678" + Joined(9), "00000002" + Joined(2), "00000001{oops"s, "91000000nonsense"s}) {
        server->SendRaw(frame);
    }
    ASSERT_TRUE(WaitFor([&] { return heard.names.size() == 2; }));
    EXPECT_THAT(heard.names, ElementsAre("0", "2"));
    EXPECT_EQ(match->CurrentCounter(), 3);
    // One log entry at least for each of the four bad frames. Taking them all also empties the
    // log.
    EXPECT_GE(Logged::TakeAll().size(), 4);
}

TEST_F(OnlineMatch, ResendsWhatWasNotAcknowledgedAfterTheRejoinInNumericOrder) {
    Serve();
    QueueJoined(1);
    const auto match = Play();
    ASSERT_TRUE(WaitFor([&] { return heard.names.size() == 1; }));
    server->CutAll();
    ASSERT_TRUE(WaitFor([&] { return match->Reconnecting(); }));
    // Ten answers, because sorted as plain text 10 would come before 2; fewer than ten could not
    // tell the two orders apart.
    for (int number = 1; number <= 10; ++number) match->Write(answer(number));
    ASSERT_TRUE(WaitFor([&] { return server->Received().size() == 10; }));
    std::vector<int> expected(10);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_THAT(server->ArrivalOrder(), ElementsAreArray(expected));
    EXPECT_EQ(server->Rejoins(), 1);
    const std::vector<std::string> bare = server->Bare();
    // Frames without a counter: the first is the original join, the second the rejoin, which must
    // ask for a fast reconnect.
    ASSERT_EQ(bare.size(), 2);
    EXPECT_THAT(bare[1], HasSubstr(R"("fastReconnect":true)"));
    EXPECT_FALSE(match->Reconnecting());
    EXPECT_EQ(match->leaves + match->reloads, 0);
}

TEST_F(OnlineMatch, SendsWhatWasWrittenWhileTheLinkWasDownOnceAndOnlyAfterTheRejoin) {
    Serve();
    QueueJoined(1);
    const auto match = Play();
    ASSERT_TRUE(WaitFor([&] { return heard.names.size() == 1; }));
    match->Write(answer(1));
    // Answer 1 is acknowledged before the cut, so it must not appear again on the second link.
    ASSERT_TRUE(WaitFor([&] { return match->GetUnackedMessages().empty(); }));
    server->CutAll();
    // No frame runs meanwhile, so the reconnect starts only after these are written.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (match->Socket()->ReadyToPing() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_FALSE(match->Socket()->ReadyToPing());
    for (int number = 2; number <= 4; ++number) match->Write(answer(number));
    ASSERT_TRUE(WaitFor([&] { return server->Received().size() == 4 && match->GetUnackedMessages().empty(); }));
    // Another second of frames, in which an answer sent twice would still arrive and spoil the
    // count below.
    StepFor(1);
    const auto links = server->Carried();
    ASSERT_EQ(links.size(), 2);
    ASSERT_EQ(links[1].size(), 4);
    EXPECT_EQ(EnvelopeName(links[1][0]), "ReJoinGameSession");
    // The rejoin takes index 0 of the second link, so answer 2 is at index 1, and so on up to
    // answer 4 at index 3.
    for (int number = 2; number <= 4; ++number)
        EXPECT_THAT(links[1][number - 1], StartsWith(OnlineFrames::FormatCounter(number)));
}

// The server restarts its side while a message is half written: the part that came is no message, and the whole one
// that the rejoin brings again is taken once, in its place.
TEST_F(OnlineMatch, AMessageCutHalfWayIsTakenOnceWhenTheRejoinBringsItAgain) {
    Serve();
    QueueJoined(1);
    const auto match = Play();
    ASSERT_TRUE(WaitFor([&] { return heard.names.size() == 1; }));
    // Past the counter, into the body.
    server->CutNextFrameAfter(20);
    // Queues messages 1 to 3, the first of which is cut short and has to come whole on the new
    // link.
    QueueJoined(3);
    ASSERT_TRUE(WaitFor([&] { return heard.names.size() >= 4 && !match->Reconnecting(); }));
    // Time for a second copy of the cut message to be delivered, if the match were to take it
    // twice.
    StepFor(1);
    EXPECT_THAT(heard.names, ElementsAre("0", "1", "2", "3"));
    EXPECT_EQ(server->Cuts(), 1);
    EXPECT_EQ(server->Rejoins(), 1);
    EXPECT_EQ(match->leaves + match->reloads, 0);
}

TEST_F(OnlineMatch, AcknowledgesAFrameBeforeReadingItsCounter) {
    Serve();
    QueueJoined(1);
    const auto match = Play();
    ASSERT_TRUE(WaitFor([&] { return heard.names.size() == 1; }));
    server->SendRaw("12ab5678" + Joined(9));
    // The server reads no counter of 8 digits there, and so keeps the acknowledgement among the bare frames.
    const auto acknowledged = [&] {
        return std::ranges::any_of(server->Bare(), [](const std::string& frame) {
            return EnvelopeName(frame) == "AckMsg" && frame.find(R"("counter":"12ab5678")") != std::string::npos;
        });
    };
    ASSERT_TRUE(WaitFor(acknowledged));
    // A prefix that is no counter uses none up, unlike a good counter with a bad body, so 1 is
    // still expected.
    EXPECT_EQ(match->CurrentCounter(), 1);
    EXPECT_TRUE(heard.names.size() == 1);
    EXPECT_EQ(Logged::Take("Dropping a match frame"), 1);
}

TEST_F(OnlineMatch, AcknowledgesNoBinaryFrameAndEchoesOnlyTextToAServerStrictAboutIt) {
    Serve();
    QueueJoined(1);
    const auto match = Play();
    ASSERT_TRUE(WaitFor([&] { return heard.names.size() == 1; }));
    // Neither binary frame may be acknowledged or delivered. The second one holds exactly what a
    // good text frame 1 would, so the kind of frame must be what gets it dropped.
    server->SendRawBinary("\xff\xfe\x01junk bytes");
    server->SendRawBinary("00000001" + Joined(1));
    // Its eighth byte starts a character of two bytes.
    server->SendRaw("abcdefg\u00e9h" + Joined(9));
    // The same content as text is taken, which shows that the binary copy did not use up counter
    // 1.
    server->SendRaw("00000001" + Joined(1));
    const auto acknowledged = [&] {
        return std::ranges::any_of(server->Bare(), [](const std::string& frame) {
            return EnvelopeName(frame) == "AckMsg" && frame.find("\"counter\":\"abcdefg\u00e9\"") != std::string::npos;
        });
    };
    ASSERT_TRUE(WaitFor([&] { return heard.names.size() == 2 && acknowledged() && server->Acks().size() >= 2; }));
    EXPECT_THAT(server->Acks(), ElementsAre("00000000", "00000001"));
    // Echoing half of the two-byte character would be invalid text, which this server refuses.
    EXPECT_EQ(server->RefusedTexts(), 0);
    EXPECT_EQ(server->Connections(), 1);
    EXPECT_EQ(Logged::Take("Dropping a binary frame"), 2);
    EXPECT_EQ(Logged::Take("Dropping a match frame"), 1);
}

// The server counts frame 2 as received and will not resend it. If the reconnect emptied the
// parked frames, the match would wait for 2 forever.
TEST_F(OnlineMatch, KeepsParkedFramesAcrossAReconnectSinceTheyWereAcknowledgedAndNeverComeAgain) {
    Serve();
    QueueJoined(1);
    const auto match = Play();
    server->SendRaw("00000002" + Joined(2));
    // The cut must come after this acknowledgement, or frame 2 might still be on its way when the
    // link closes.
    ASSERT_TRUE(WaitFor([&] { return server->Acks().size() == 2; }));
    server->CutAll();
    ASSERT_TRUE(WaitFor([&] { return server->Rejoins() == 1; }));
    server->SendRaw("00000001" + Joined(1));
    ASSERT_TRUE(WaitFor([&] { return heard.names.size() == 3; }));
    EXPECT_THAT(heard.names, ElementsAre("0", "1", "2"));
}

TEST_F(OnlineMatch, ReconnectsWhenTheLinkClosedBeforeTheMatchListened) {
    Serve();
    QueueJoined(1);
    // Joins without a match, so the close happens while nobody listens. Attaching has to find the
    // socket already closed, as no further close will be reported.
    const auto socket = Join();
    server->CutAll();
    ASSERT_TRUE(WaitFor([&] { return !socket->ReadyToPing(); }));
    const auto match = Attach(socket);
    // Queued after the cut, so it can arrive only over the new link.
    QueueJoined(1);
    ASSERT_TRUE(WaitFor([&] { return heard.names.size() == 2; }));
    EXPECT_EQ(server->Rejoins(), 1);
}

// A join error reloads even under a counter that was already used, where any other message would
// be dropped as stale.
TEST_F(OnlineMatch, AJoinErrorInOrderOrStaleReloads) {
    const std::string error = R"({"name":"JoinGameError","value":{"error":"full"}})";
    for (const bool stale : {false, true}) {
        Serve();
        server->Queue(stale ? Joined(0) : error);
        const auto match = Play();
        if (stale) server->SendRaw("00000000" + error);
        ASSERT_TRUE(WaitFor([&] { return match->reloads == 1; })) << stale;
        EXPECT_EQ(match->SocketErrorBehaviour(), ReconnectBehaviour::ReloadPlaymat);
        // In the first round the error itself has counter 0 and the counter does not move past it.
        // In the second, an ordinary message took 0 before the error repeated it, leaving 1.
        EXPECT_EQ(match->CurrentCounter(), stale ? 1 : 0);
        engine::DestroyImmediate(match->sceneObject());
    }
}

TEST_F(OnlineMatch, LeavesWithoutResigningOrResignsALiveGame) {
    for (const bool live : {false, true}) {
        Serve();
        QueueJoined(1);
        // Set before the match starts; this property decides which of the two messages is sent on
        // leaving.
        gameSession->GameProperties = {{"LiveGame", live ? "true" : "false"}};
        const auto match = Play();
        ASSERT_TRUE(RunToEnd(match->LeavePlaymatWithoutResigning()));
        ASSERT_TRUE(WaitFor([&] { return server->Bare().size() == 2; }));
        EXPECT_EQ(EnvelopeName(server->Bare()[1]), live ? "ResignPBMGame" : "LeaveWithoutResigningSession");
        // The leaving message goes out without a counter, so it adds nothing to wait for or
        // resend.
        EXPECT_TRUE(match->GetUnackedMessages().empty());
        engine::DestroyImmediate(match->sceneObject());
    }
}

TEST_F(OnlineMatch, ADisposedMatchIgnoresTheClose) {
    Serve();
    QueueJoined(1);
    const auto match = Play();
    match->Dispose();
    // Three frames in which a reconnect would start if the close were still handled.
    Step(3);
    EXPECT_FALSE(match->Reconnecting());
    EXPECT_EQ(server->Connections(), 1);
    EXPECT_EQ(match->leaves + match->reloads, 0);
}

// On the hand clock.

TEST_F(OnlineMatch, StartsNoReconnectOnceTheResultsAreShown) {
    Serve();
    QueueJoined(1);
    const auto match = Play();
    ASSERT_TRUE(WaitFor([&] { return heard.names.size() == 1; }));
    match->gameOver = true;
    server->CutAll();
    // The link must be seen closed before time is advanced, or the steps below could pass over an
    // open link and prove nothing.
    ASSERT_TRUE(WaitFor([&] { return !match->Socket()->ReadyToPing(); }));
    StepFor(20);
    EXPECT_FALSE(match->Reconnecting());
    EXPECT_EQ(server->Connections(), 1);
    EXPECT_EQ(match->leaves + match->reloads, 0);
}

TEST_F(OnlineMatch, APongWhileNoPingIsOutstandingChangesNothing) {
    Serve({.answerPings = false});
    QueueJoined(1);
    const auto match = Play();
    ASSERT_TRUE(WaitFor([&] { return heard.names.size() == 1; }));
    // Stays short of the first ping, as the check below confirms, so the pong that follows answers
    // nothing.
    StepFor(1.5F);
    ASSERT_EQ(server->Pings(), 0);
    server->SendRaw("90000000");
    // Sent behind the pong on the same link: once this message is heard, the pong has been handled
    // too, and the latency can be checked.
    server->SendRaw("00000001" + Joined(1));
    ASSERT_TRUE(WaitFor([&] { return heard.names.size() == 2; }));
    EXPECT_EQ(match->LatencyAverage(), 0);
}

TEST_F(OnlineMatch, UnansweredPingsReachTheThresholdAndReconnectTheNextFrame) {
    Serve({.answerPings = false});
    QueueJoined(1);
    const auto match = Play();
    ASSERT_TRUE(StepUntil([&] { return match->LatencyAverage() >= QuillanOnlineMatch::RECONNECT_LATENCY_THRESHOLD; }));
    // Reaching the threshold and reconnecting happen in separate frames, so the reconnect is not
    // running yet.
    EXPECT_FALSE(match->Reconnecting());
    // The pings went out in engine time, which runs far ahead of the server's thread; it reads them in real time, with
    // no frame between.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server->Pings() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(server->Pings(), 1);
    Step();
    EXPECT_TRUE(match->Reconnecting());
    ASSERT_TRUE(WaitFor([&] { return server->Rejoins() == 1 && !match->Reconnecting(); }));
    // A reconnect that worked clears the latency; left at the threshold, it would trigger another
    // one straight away.
    EXPECT_EQ(match->LatencyAverage(), 0);
}

TEST_F(OnlineMatch, AnsweredPingsKeepTheLatencyLow) {
    Serve();
    QueueJoined(1);
    const auto match = Play();
    for (int second = 0; second < 30; ++second) {
        StepFor(1);
        // Holds engine time back until the server has caught up, at least one ping for two
        // seconds: by second 29 it must have seen 14. Otherwise the answers would lag and the
        // latency would rise without any fault in the match.
        ASSERT_TRUE(WaitFor([&] { return server->Pings() >= second / 2; }));
    }
    EXPECT_LT(match->LatencyAverage(), QuillanOnlineMatch::PING_DELAY * 2);
    EXPECT_EQ(server->Connections(), 1);
}

TEST_F(OnlineMatch, ThreeFailedReconnectsReload) {
    Serve();
    QueueJoined(1);
    const auto match = Play();
    // The server keeps its port and turns each reconnect away: a port given up would be free for any other program
    // to take, and a server of another test that took it would answer the reconnects as a match server.
    server->RefuseUpgrades(std::chrono::milliseconds(0));
    server->CutAll();
    ASSERT_TRUE(WaitFor([&] { return match->reloads == 1; }));
    EXPECT_EQ(match->leaves, 0);
    EXPECT_EQ(match->ReconnectsWithoutSuccess(), 3);
    // The first link and the three that were turned away.
    EXPECT_EQ(server->Connections(), 4);
}

TEST_F(OnlineMatch, ThreeReconnectsThatHearNothingReload) {
    // Each reconnect opens, but the server says nothing on it, not even to the pings, so that the latency reaches the
    // threshold again. A fourth reconnect is not tried.
    Serve({.muteFrom = 2});
    QueueJoined(1);
    const auto match = Play();
    server->CutAll();
    for (int reconnect = 1; reconnect <= 3; ++reconnect) {
        // The first link is connection 1, so reconnect 1 shows as connection 2.
        ASSERT_TRUE(WaitFor([&] { return server->Connections() == reconnect + 1 && !match->Reconnecting(); }))
            << reconnect;
        // Opening a link does not clear this count; the server has to be heard on it first.
        EXPECT_EQ(match->ReconnectsWithoutSuccess(), reconnect);
        // After the first two reconnects the silence leads to another one, after the third to the
        // reload.
        ASSERT_TRUE(StepUntil([&] { return match->Reconnecting() || match->reloads > 0; })) << reconnect;
    }
    EXPECT_EQ(match->reloads, 1);
    EXPECT_EQ(match->leaves, 0);
    EXPECT_EQ(server->Connections(), 4);
    EXPECT_EQ(Logged::Take("We've reconnected 3 times without getting anything from the server"), 1);
}

TEST_F(OnlineMatch, AReconnectThatNeverOpensLeavesAfterItsWindow) {
    Serve({.stallFrom = 2});
    QueueJoined(1);
    const auto match = Play();
    server->CutAll();
    ASSERT_TRUE(WaitFor([&] { return match->Reconnecting() && server->Connections() == 2; }));
    // The window passes here in moments of real time, however loaded the machine, unless the transport gives up on
    // the connect first, which would count as a failed reconnect.
    EXPECT_GT(match->Socket()->Options().connectTimeout,
              std::chrono::milliseconds(QuillanOnlineMatch::MAX_RECONNECT_MILLISECONDS));
    // The match must still be waiting here, and the step limit below then leaves little room for
    // the window to end late.
    StepFor(14.5F);
    EXPECT_EQ(match->leaves, 0);
    ASSERT_TRUE(StepUntil([&] { return match->leaves == 1; }, 1));
    EXPECT_EQ(match->SocketErrorBehaviour(), ReconnectBehaviour::ReturnToMainMenu);
    // Running out of time leads to the main menu, unlike refused or silent reconnects, which
    // reload.
    EXPECT_EQ(match->reloads, 0);
}

TEST_F(OnlineMatch, WithoutANetworkTheMatchIsLeft) {
    Serve();
    QueueJoined(1);
    const auto match = Play();
    device->reachability = engine::NetworkReachability::NotReachable;
    // The second step checks that an absent network leaves the match once, not once per frame.
    Step(2);
    EXPECT_EQ(match->leaves, 1);
    EXPECT_EQ(match->reloads, 0);
}

TEST_F(OnlineMatch, AMatchThatEndsWithAcknowledgementsOnTheirWayLogsNoFailedSend) {
    // The server stops as the test ends; a match that still held its socket then would write to a cut link.
    Serve();
    // So many messages that a single step leaves acknowledgements still on their way when the test
    // ends.
    QueueJoined(400);
    const auto match = Play();
    Step(1);
}

}  // namespace
}  // namespace kvr::match
