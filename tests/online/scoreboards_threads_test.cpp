/*
 * Checks how score reports are counted in the player prefs, posted and taken off again, and how
 * ranked lists are fetched. Recording raises a count stored as JSON under the event and its delta,
 * and a flush sends one request for each counted report. A report leaves the store once a complete
 * answer has come, whatever its status, and stays when the answer is missing or breaks off. The
 * tests compare the requests that a scripted server received with what is left in the store.
 * Server handlers run on other threads than the test, hence the atomics they share with it.
 */
#include <atomic>
#include <thread>

#include "core/platform/player_prefs.h"
#include "engine/base/scope_guard.h"
#include "online/platform/scoreboards.h"
#include "support/engine/http_server.h"
#include "support/net/session_test.h"
#include "support/online/platform_test.h"

namespace kvr::testing {
namespace {

using namespace online;
using ::testing::ElementsAre;

class Scoreboards : public PlatformTest {
protected:
    // The prefs key ends in the account, so this is what is still waiting for "acct". "none" means
    // that nothing is stored under the key, while "{}" is a store whose counts have all been taken
    // off.
    std::string Pending() const { return core::KVRPlayerPrefs::GetString("Scoreboard#acct", "none"); }

    std::vector<std::string> Targets(const std::vector<ReceivedRequest>& requests) const {
        std::vector<std::string> targets;
        for (const auto& request : requests) targets.push_back(request.method + " " + request.target);
        return targets;
    }

    // The delta is fixed at 100, which is the inner key in the expected stores. With flush set the
    // command goes on to post what is stored; otherwise it just counts.
    std::shared_ptr<RecordScoreboardEvent> Record(const std::string& event, const std::string& url, bool flush) {
        return std::make_shared<RecordScoreboardEvent>(event, 100, "acct", url, "plon", flush);
    }
};

TEST_F(Scoreboards, KeepReportsMadeWithoutATokenAndPostThemLater) {
    const HttpServer server(HttpAnswer{.status = 500}, Tls());
    // Without a token even a recording that asks for a flush finishes normally, sends nothing and
    // leaves its count in place.
    PlatformProvider::ClearToken();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Finish(Record("install", server.Url(""), true)));
    ASSERT_TRUE(Finish(Record("level2", server.Url(""), false)));
    // Equal reports share one count: three of install at 100 become {"100":3}. The flush below
    // turns that back into three separate posts.
    EXPECT_EQ(Pending(), R"({"install":{"100":3},"level2":{"100":1}})");
    EXPECT_TRUE(server.Requests().empty());

    PlatformProvider::SetToken(AdaToken());
    ASSERT_TRUE(Finish(std::make_shared<FlushScoreboardEvents>("acct", server.Url(""), "plon")));
    const auto requests = server.Requests();
    EXPECT_THAT(Targets(requests), ElementsAre("POST /scoreboard/v1/scores?product=plon&event=install&delta=100",
                                               "POST /scoreboard/v1/scores?product=plon&event=install&delta=100",
                                               "POST /scoreboard/v1/scores?product=plon&event=install&delta=100",
                                               "POST /scoreboard/v1/scores?product=plon&event=level2&delta=100"));
    // The token travels in a header, apart from the report itself, which is wholly in the query
    // string.
    EXPECT_EQ(requests[0].headers.Find("kvr_platform_token"), PlatformProvider::TokenString());
    EXPECT_EQ(requests[0].body, "");
    // An error status counts as delivered.
    EXPECT_EQ(Pending(), "{}");
}

TEST_F(Scoreboards, CountAgainOnlyTheReportThatGotNoAnswer) {
    std::atomic<int> connections = 0;
    const LoopbackServer server(
        [&](Peer& peer) {
            // The request is read before the connection is dropped, so what the client misses is
            // the answer, not the chance to send.
            ReadRequest(peer);
            const int connection = ++connections;
            // The second gets no answer; the third a good head whose body breaks off.
            if (connection == 2) return;
            if (connection == 3) return peer.Write("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nok");
            peer.Write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        },
        Tls());
    const std::string url = server.Address("http", "");
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Finish(Record("install", url, false)));
    ASSERT_TRUE(Finish(std::make_shared<FlushScoreboardEvents>("acct", url, "plon")));
    EXPECT_EQ(connections, 4);
    // Posts 1 and 4 were answered in full. Posts 2 and 3 were counted again but not retried in the
    // same flush, which made 4 connections in all, so 4 - 2 = 2 remain.
    EXPECT_EQ(Pending(), R"({"install":{"100":2}})");
}

TEST_F(Scoreboards, KeepAReportThatASilentServiceTookAndPostItWithTheNextFlush) {
    std::atomic<int> connections = 0;
    const LoopbackServer silent(
        [&](Peer& peer) {
            ReadRequest(peer);
            ++connections;
            peer.Stall();
        },
        Tls());
    ASSERT_TRUE(Finish(Record("install", silent.Address("http", ""), false)));
    const auto flush = std::make_shared<FlushScoreboardEvents>("acct", silent.Address("http", ""), "plon");
    // Started without waiting for its end, because the test has to move the time by hand while the
    // post is pending.
    executor->Execute(flush);
    ASSERT_TRUE(WaitFor([&] { return connections == 1; }));
    // Brackets the limit from both sides: at AnswerSeconds - 1 the flush still waits, and two more
    // seconds bring it to AnswerSeconds + 1, past the limit.
    StepFor(PostScoreboardEvent::AnswerSeconds - 1);
    EXPECT_FALSE(flush->Completed());
    StepFor(2);
    EXPECT_TRUE(flush->Completed());
    // The report is kept although the service has read it. A report may thus arrive twice, but is
    // not lost for want of an answer.
    EXPECT_EQ(Pending(), R"({"install":{"100":1}})");

    const HttpServer answering(HttpAnswer{}, Tls());
    ASSERT_TRUE(Finish(std::make_shared<FlushScoreboardEvents>("acct", answering.Url(""), "plon")));
    EXPECT_EQ(answering.Requests().size(), 1);
    EXPECT_EQ(Pending(), "{}");
}

TEST_F(Scoreboards, KeepEveryReportThatALogOutStopsFromGoingOut) {
    std::atomic<bool> released = false;
    std::atomic<int> held = 0;
    const HttpServer server(
        [&](const ReceivedRequest&) {
            // The increment yields the old value, 0 for the first request alone. That one is held
            // until released; a later one would be answered at once.
            if (held++ == 0) {
                while (!released) std::this_thread::yield();
            }
            return HttpAnswer{.status = 401};
        },
        Tls());
    // Declared after the server and so destroyed before it: if an ASSERT leaves the test early,
    // the spinning handler is let go before the server is torn down.
    const engine::ScopeGuard release([&] { released = true; });
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(Finish(Record("install", server.Url(""), false)));
    const auto posting = std::make_shared<FlushScoreboardEvents>("acct", server.Url(""), "plon");
    executor->Execute(posting);
    ASSERT_TRUE(WaitFor([&] { return held == 1; }));
    // Its flush waits for the one that is posting.
    const auto waiting = Record("level2", server.Url(""), true);
    executor->Execute(waiting);
    const std::string token = PlatformProvider::TokenString();
    // The log-out falls while the first install report is in flight with the old token. The second
    // install report and level2 then find no token and stay counted, so one of three reports goes
    // out and two remain.
    PlatformProvider::ClearToken();
    released = true;
    ASSERT_TRUE(WaitFor([&] { return posting->Completed() && waiting->Completed(); }));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].headers.Find("kvr_platform_token"), token);
    // The answered one counts as delivered, whatever the answer says.
    EXPECT_EQ(Pending(), R"({"install":{"100":1},"level2":{"100":1}})");
}

TEST_F(Scoreboards, CountAReportToNoServiceAsPosted) {
    ASSERT_TRUE(Finish(Record("install", "", true)));
    EXPECT_EQ(Pending(), "{}");
    // Posting directly also ends in success, so the status does not tell this case from a real
    // delivery.
    const auto post =
        std::make_shared<PostScoreboardEvent>(PlatformProvider::TokenString(), "", "plon", "install", 100);
    ASSERT_TRUE(Finish(post));
    EXPECT_TRUE(post->Status().Succeeded());
}

TEST_F(Scoreboards, PostEachReportOnceThoughFlushesOverlap) {
    const HttpServer server(HttpAnswer{}, Tls());
    const auto first = Record("level2", server.Url(""), true);
    const auto second = Record("level3", server.Url(""), true);
    // Both flushes are started without waiting, so they overlap on one store. If each posted what
    // it found there on its own, a report seen by both would go out twice; three reports must make
    // exactly three requests.
    executor->Execute(first);
    executor->Execute(second);
    // Recorded while the first flush is posting, and posted by a later one.
    ASSERT_TRUE(Finish(Record("level4", server.Url(""), true)));
    ASSERT_TRUE(WaitFor([&] { return first->Completed() && second->Completed(); }));
    EXPECT_EQ(server.Requests().size(), 3);
    EXPECT_EQ(Pending(), "{}");
}

TEST_F(Scoreboards, ReadAnUnreadableStoreAsEmpty) {
    // The JSON stops in the middle and cannot be parsed. Recording goes on from a fresh store and
    // leaves one log entry.
    core::KVRPlayerPrefs::SetString("Scoreboard#acct", R"({"install":[)");
    ASSERT_TRUE(Finish(Record("install", "", false)));
    EXPECT_EQ(Logged::Take("pending scoreboard events of acct"), 1);
    EXPECT_EQ(Pending(), R"({"install":{"100":1}})");
    // This text is valid JSON, but its count is not a number. The whole store is dropped and not
    // just the bad entry, so install is gone and level2 starts at 1.
    core::KVRPlayerPrefs::SetString("Scoreboard#acct", R"({"install":{"100":"many"}})");
    ASSERT_TRUE(Finish(Record("level2", "", false)));
    EXPECT_EQ(Logged::Take("pending scoreboard events of acct"), 1);
    EXPECT_EQ(Pending(), R"({"level2":{"100":1}})");
}

TEST_F(Scoreboards, FetchRankedListsFromTheirAddress) {
    // The first row shows that a global list leaves the client "plon" out of the path. The third
    // puts it in and appends the relative account and the friends, joined by a comma.
    const struct {
        bool global;
        std::string client;
        std::optional<core::AccountID> relative;
        std::optional<std::vector<core::AccountID>> friends;
        std::string target;
    } cases[] = {
        {true, "plon", {}, {}, "/scoreboard/v1/scores?top=0&n=10"},
        {false, "", {}, {}, "/scoreboard/v1/scores?top=0&n=10"},
        {false, "plon", core::AccountID::CreateID(GuidText(1)),
         std::vector{core::AccountID::CreateID(GuidText(2)), core::AccountID::CreateID(GuidText(3))},
         "/scoreboard/v1/plon/scores?top=0&n=10&relative=" + GuidText(1) + "&friends=" + GuidText(2) + "," +
             GuidText(3)},
    };
    for (const auto& row : cases) {
        // The address can be read from a command that has not run, so this part needs no server.
        EXPECT_EQ(FetchScoreboard("https://scores.invalid", row.global, 0, 10, row.relative, row.friends, row.client)
                      .Address(),
                  "https://scores.invalid" + row.target);
    }

    const HttpServer server(HttpAnswer{.body = R"({"game":"plon","scores":[{"screenname":"Ada","score":900,"rank":1},)"
                                               R"({"screenname":"Bo","score":800,"rank":2}]})"},
                            Tls());
    const auto fetch =
        std::make_shared<FetchScoreboard>(server.Url(""), false, 5, 2, std::nullopt, std::nullopt, "plon");
    ASSERT_TRUE(Finish(fetch));
    EXPECT_TRUE(fetch->Status().Succeeded());
    EXPECT_EQ(fetch->Scoreboard.ToString(),
              "Scoreboard(game: plon scores: ScoreboardEntry(screenname: Ada score: 900 rank: 1), "
              "ScoreboardEntry(screenname: Bo score: 800 rank: 2)");
    // The scripted server ignores the range, which is why ranks 1 and 2 come back although the
    // request says top=5.
    EXPECT_EQ(server.Requests().at(0).target, "/scoreboard/v1/plon/scores?top=5&n=2");

    const std::string whole = R"({"game":"plon","scores":[]})";
    // The bodies of the last two rows would parse as a list, yet the bad status and the broken
    // transfer decide. Each kind of failure keeps its own code.
    const struct {
        HttpAnswer answer;
        int code;
    } failures[] = {
        {{.body = "<html>"}, -1},
        {{.status = 503, .body = whole}, net::KvrWebRequestCommand::ErrorCodes::HttpError},
        // What arrives before the cut reads as a whole list.
        {{.body = whole + "  ", .cutAfter = whole.size()}, net::KvrWebRequestCommand::ErrorCodes::NetworkError},
    };
    for (const auto& [answer, code] : failures) {
        const HttpServer broken(answer, Tls());
        const auto failed =
            std::make_shared<FetchScoreboard>(broken.Url(""), true, 0, 10, std::nullopt, std::nullopt, "plon");
        ASSERT_TRUE(Finish(failed));
        EXPECT_EQ(failed->Status().Code, code) << answer.body;
        // After a failure scores is unset, which a caller can tell from a list that arrived with
        // no entries.
        EXPECT_TRUE(failed->Scoreboard.game.empty() && !failed->Scoreboard.scores) << answer.body;
    }
}

}  // namespace
}  // namespace kvr::testing
