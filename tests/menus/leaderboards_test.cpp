/*
 * Tests two leaderboards, one fed by messages of the game session and one by the platform's HTTP
 * scoreboards, and the menus and the points toast around them. The session's board asks for the
 * top rows, then for a window round the player if the top rows lack them, then for the friends;
 * the tests play the server and answer in that order. The platform's dialog needs four main
 * boards, and one that fails leads to an error dialog, while the two boards round the player may
 * fail without harm. Both kinds keep at most MostLeaderboardRows rows of a list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "commands/runners/command_util.h"
#include "core/text/strings.h"
#include "engine/assets/scenes.h"
#include "engine/base/value.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/rich_label.h"
#include "menus/account/login_form.h"
#include "menus/leaderboards/leaderboards.h"
#include "menus/main/game_select_menu.h"
#include "net/account/account_messages.h"
#include "net/account/account_provider.h"
#include "net/json/json.h"
#include "net/json/type_scan.h"
#include "online/platform/platform_provider.h"
#include "support/engine/screenshots.h"
#include "support/menus/menus_test.h"
#include "support/menus/screen_displays.h"
#include "support/net/session_test.h"
#include "support/online/platform_test.h"
#include "support/playmat/screens.h"
#include "ui/dialogs/confirm_dialog.h"

namespace kvr::menus {
namespace {

using namespace ::testing;
using namespace kvr::testing;
using engine::Value;

/// A row of the game's board, for the player number `id` (1 to 9 are GUIDs; 0 is null).
std::string row(int id, int rank, double score, const std::string& name = "") {
    // The "#1" form is shorthand that is replaced by a full GUID before the client reads it, so
    // the text is not valid JSON until then. A null account or name stands for a row that leaves
    // it out.
    const std::string account = id == 0 ? "null" : "#" + std::to_string(id);
    const std::string username = name.empty() ? "null" : "\"" + name + "\"";
    return "{\"accountID\":" + account + ",\"username\":" + username + ",\"rank\":" + std::to_string(rank) +
           ",\"score\":" + std::to_string(score) + "}";
}

// Wraps the rows as the entries of one named board. A name other than "tamble" makes an answer
// that the command has to ignore.
std::string board(const std::vector<std::string>& rows, const std::string& name = "tamble") {
    std::string list;
    for (const std::string& each : rows) list += (list.empty() ? "" : ",") + each;
    return "{\"entries\":{\"" + name + "\":[" + list + "]}}";
}

// Makes `count` rows with consecutive ranks. The row whose rank equals `player` gets account 1,
// which is ada's; the others have no account, so the default 0 makes a list without the player.
// rowsFrom(30, 21, 41) holds ranks 30 to 50 with ada at index 11.
std::vector<std::string> rowsFrom(int first, int count, int player = 0) {
    std::vector<std::string> rows;
    for (int rank = first; rank < first + count; ++rank) {
        rows.push_back(row(rank == player ? 1 : 0, rank, 1000 - rank, "p" + std::to_string(rank)));
    }
    return rows;
}

// Signs ada in on a scripted session, where a test reads what the client wrote and queues what it
// should receive.
class Leaderboards : public MenusTest {
protected:
    void SetUp() override {
        LaunchMenus();
        // Registers the message types before the login message below is read from JSON.
        net::ReflectionTypeInitializer::Initialize();
        session->login = net::JSON::Deserialize<net::AuthenticationSuccessful>(Envelope(
            "AuthenticationSuccessful", R"({"account": {"username": "ada", "accountID": #1, "attributes": []}})"));
        net::SessionProvider::Find()->Initialize(session);
        // The account must be number 1, the same as in rowsFrom, or the player would not be found
        // among the rows.
        net::AccountProvider::Find()->Initialize({.Username = "ada", .AccountID = core::AccountID(GuidText(1))});
        Step();
    }

    /// Steps until the client has written a message of that name, and answers it.
    std::string Answer(const std::string& request, const std::string& name, const std::string& value) {
        // The written messages are taken out of the session at each step, and those that do not
        // match are dropped. Calls must therefore follow the order in which the client asks: a
        // request that went by during an earlier wait cannot be found later. The name is searched
        // with its quotes, so it does not match as part of a longer one. EXPECT is used because
        // ASSERT cannot leave a function that returns a value; on a timeout the result is empty.
        std::string sent;
        EXPECT_TRUE(StepUntil(
            [&] {
                for (const std::string& written : std::exchange(session->written, {})) {
                    if (written.find("\"" + request + "\"") != std::string::npos) sent = written;
                }
                return !sent.empty();
            },
            2))
            << request;
        session->incoming.push_back(Envelope(name, value));
        Step(2);
        return sent;
    }

    // Shared with the session provider, so the fixture can go on filling and reading it after
    // SetUp.
    std::shared_ptr<ScriptedSession> session = std::make_shared<ScriptedSession>();
};

// A long name keeps the size of the names beside it and ends in an ellipsis within its place.
TEST_F(Leaderboards, ALongNameKeepsTheRowsSizeAndIsCutWithinItsPlace) {
    Build(R"({"use": "widgets/screen", "children": [{"name": "Short", "use": "menus/progress/leaderboard_row"},
                                                     {"name": "Long", "use": "menus/progress/leaderboard_row"}]})");
    const auto nameIn = [](const std::string& row) {
        return engine::Scenes::Find(row + "/Name")->GetComponent<engine::RichLabel>();
    };
    // A name that fits sets the font size to compare with. Both rows come from the same template.
    nameIn("Short")->text = "Ada";
    nameIn("Long")->text = "Quillon Fairweather-Ashdown";
    Step();
    const auto cut = nameIn("Long");
    EXPECT_EQ(cut->RenderedFontSize(), nameIn("Short")->RenderedFontSize());
    EXPECT_EQ(cut->LineCount(), 1);
    const auto corners = cut->rectTransform().LocalCorners();
    // Corners 0 and 2 are opposite, so the difference of their x is the width of the name's place.
    // The text may fill it but not go beyond.
    EXPECT_LE(cut->RenderedSize().x, corners[2].x - corners[0].x);
}

TEST_F(Leaderboards, TheTopRowsHoldThePlayerOrTheWindowRoundThePlayerTakesTheirPlace) {
    // The index is counted from 0: rank 5 of the top rows is index 4, and rank 41 in a window that
    // starts at 30 is index 11. When no answer holds the player the index is 1, and an empty or
    // missing window leaves the 20 top rows in place. In the last case rank 1500 falls to the
    // limit on rows, so the command asks for a window even though the server had sent the player.
    const struct {
        const char* name;
        std::string top;
        std::optional<std::string> window;
        int index;
        std::size_t rows;
    } cases[] = {
        {"the player in the top rows", board(rowsFrom(1, 20, 5)), std::nullopt, 4, 20},
        {"the player below them", board(rowsFrom(1, 20)), board(rowsFrom(30, 21, 41)), 11, 21},
        {"an empty window", board(rowsFrom(1, 20)), board({}), 1, 20},
        {"a window without boards", board(rowsFrom(1, 20)), "{\"entries\":{}}", 1, 20},
        {"another game's board", board(rowsFrom(1, 3), "other"), board(rowsFrom(30, 21, 41), "other"), 1, 0},
        // A few rows more than asked for are all kept, and the player is found among them.
        {"25 top rows with the player at 23", board(rowsFrom(1, 25, 23)), std::nullopt, 22, 25},
        // A server that sends thousands has those beyond the most rows dropped, and the player with them.
        {"10,000 top rows", board(rowsFrom(1, 10000, 5)), std::nullopt, 4, MostLeaderboardRows},
        {"the player beyond the most rows", board(rowsFrom(1, 10000, 1500)), board(rowsFrom(30, 10000, 41)), 11,
         MostLeaderboardRows},
    };
    for (const auto& each : cases) {
        const auto command = std::make_shared<ShowAndUpdateLeaderboards>();
        commands::CommandUtil::Execute(command);
        EXPECT_EQ(Answer("GetLeaderBoardRankings", "LeaderBoardRankings", each.top),
                  WithGuids(R"({"name":"GetLeaderBoardRankings","value":{"boardNames":["tamble"],"count":20}})"));
        // The window is asked for just when the top rows kept do not hold the player. Asking for
        // 11 above and 9 below makes 21 rows with the player. If the command asked for a window in
        // the other cases, the wait for GetFriendRanks would fail.
        if (each.window) {
            EXPECT_EQ(Answer("GetUserRankingView", "LeaderBoardUserRankings", *each.window),
                      R"({"name":"GetUserRankingView","value":{"boardNames":["tamble"],"above":11,"below":9}})");
        }
        Answer("GetFriendRanks", "LeaderBoardRankings", board({}));
        ASSERT_TRUE(StepUntil([&] { return command->Completed(); }, 2)) << each.name;
        EXPECT_EQ(command->rankingIndex, each.index) << each.name;
        EXPECT_EQ(command->rankings.size(), each.rows) << each.name;
    }
}

// A failed query does not stop the command: it goes on to the window and then to the friends, and
// completes with no ranking rows and index 1. The request for friends includes the player's own
// account.
TEST_F(Leaderboards, AFailedQueryEndsWithWhatIsThereAndFriendsComeInRankOrder) {
    const auto command = std::make_shared<ShowAndUpdateLeaderboards>();
    commands::CommandUtil::Execute(command);
    Answer("GetLeaderBoardRankings", "LeaderBoardQueryFailed", R"({"error":"busy"})");
    Answer("GetUserRankingView", "LeaderBoardQueryFailed", R"({"error":"busy"})");
    const std::string sent =
        Answer("GetFriendRanks", "LeaderBoardRankings",
               board({row(2, 9, 10, "b"), row(1, 3, 50, "ada"), row(0, 9, 10), row(3, 1, 90, "c")}));
    EXPECT_EQ(sent, WithGuids(R"({"name":"GetFriendRanks","value":{"boardName":"tamble","friends":[#1]}})"));
    ASSERT_TRUE(StepUntil([&] { return command->Completed(); }, 2));
    EXPECT_EQ(command->rankingIndex, 1);
    std::vector<int> ranks;
    std::vector<std::string> names;
    for (const auto& entry : command->friendRankings) {
        ranks.push_back(entry.Rank);
        names.push_back(entry.Username.value_or("-"));
    }
    // Sent in the order 9, 3, 9, 1, the friends come back sorted by rank. The two with rank 9 keep
    // the order in which they were sent, "b" before the one without a name.
    EXPECT_THAT(ranks, ElementsAre(1, 3, 9, 9));
    EXPECT_THAT(names, ElementsAre("c", "ada", "b", "-"));
    EXPECT_EQ(Logged::Take("The leaderboard query failed: busy"), 2);
}

// Shows one dialog twice, first with the player in the top rows and then with a window, so the
// second round also proves that the rows of the first are cleared away.
TEST_F(Leaderboards, TheDialogShowsTheRowsWithThePlayersHighlightedAndScrollsToIt) {
    Build(R"({"use": "templates/event_system"})");
    Build(R"({"use": "widgets/screen", "children": [
        {"name": "Board", "tag": "FastFind", "RectTransform": {}, "ManagedDataProvider": {},
         "LeaderboardDialogRenderer": {"animator": "Panel", "rowTemplate": "Row", "friendsList": "Friends",
                                       "rankingsList": "Ranks", "rankingsScrollRect": "Scroll"},
         "children": [
           {"name": "Panel", "use": "widgets/fader"},
           {"name": "Row", "active": false, "RectTransform": {"position": [5, 6, 0], "scale": [2, 2, 2]},
            "LeaderboardEntry": {"Rank": "Rank", "Name": "Name", "Elo": "Elo", "highlightColor": "#ff0000"},
            "children": [{"name": "Rank", "RectTransform": {}, "Label": {}}, {"name": "Name", "RectTransform": {}, "Label": {}},
                         {"name": "Elo", "RectTransform": {}, "Label": {}}]},
           {"name": "Scroll", "RectTransform": {"sizeDelta": [100, 100]}, "ScrollView": {"content": "Ranks"},
            "children": [{"name": "Ranks", "RectTransform": {"sizeDelta": [100, 4000]}}]},
           {"name": "Friends", "RectTransform": {}}]},
        {"use": "templates/ui/click_shield"}]})");
    const auto dialog = core::Finder::FindOrThrow<LeaderboardDialogRenderer>();
    // The vertical position is 1 at the top of the list. The player at index 4 leaves it there,
    // and at index 11 the list stands four steps of 0.166 lower, at 0.336.
    for (const auto& [window, scroll] : {std::pair{false, 1.0F}, {true, 1 - 0.166F * 4}}) {
        commands::CommandUtil::Execute(dialog->Show());
        Answer("GetLeaderBoardRankings", "LeaderBoardRankings", board(rowsFrom(1, 20, window ? 0 : 5)));
        if (window) Answer("GetUserRankingView", "LeaderBoardUserRankings", board(rowsFrom(30, 21, 41)));
        Answer("GetFriendRanks", "LeaderBoardRankings", board({row(1, window ? 41 : 5, 7, "ada")}));
        ASSERT_TRUE(StepUntil([&] { return dialog->Visible(); }, 2));
        EXPECT_FLOAT_EQ(dialog->rankingsScrollRect->NormalizedPosition().y, scroll);
        const auto ranks = dialog->rankingsList->Children();
        ASSERT_EQ(ranks.size(), window ? 21U : 20U);
        const auto mine = ranks[window ? 11 : 4]->GetComponent<LeaderboardEntry>();
        EXPECT_EQ(mine->Name->Text(), window ? "p41" : "p5");
        // The highlight colour comes from the row template. Rows of other players stay white.
        EXPECT_EQ(mine->Name->color, engine::Color::Red);
        EXPECT_EQ(ranks[0]->GetComponent<LeaderboardEntry>()->Name->color, engine::Color::White);
        // The template is placed at 5, 6 and scaled by 2 on purpose. A row that kept those values
        // when it was put into the list would be shifted and twice too large.
        EXPECT_EQ(ranks[0]->LocalPosition(), engine::Vector3(0));
        EXPECT_EQ(ranks[0]->LocalScale(), engine::Vector3(1));
        ASSERT_EQ(dialog->friendsList->Children().size(), 1U);
        // The score arrives as 7.000000 and is shown without decimals.
        EXPECT_EQ(dialog->friendsList->Children()[0]->GetComponent<LeaderboardEntry>()->Elo->Text(), "7");
    }
}

/// The platform's scoreboards: what each fetch asks, and its answer.
struct ScoreboardService {
    /// By the fetch: "overall", "overallFriends", "game", "gameFriends", "overallAround", "gameAround".
    static std::string KindOf(const std::string& target) {
        // The kind is read from the address: the game's boards have the client in their path, and
        // a query names either friends or the player to centre on. With neither it is a plain top
        // board.
        const bool game = target.find("/v1/plon/") != std::string::npos;
        const std::string base = game ? "game" : "overall";
        if (target.find("&friends=") != std::string::npos) return base + "Friends";
        if (target.find("&relative=") != std::string::npos) return base + "Around";
        return base;
    }
    // Takes name, score and rank. Names go into the JSON as they are, so they must not contain
    // quotes or backslashes.
    static std::string Scores(const std::vector<std::tuple<std::string, int, int>>& entries) {
        std::string list;
        for (const auto& [name, score, rank] : entries) {
            list += (list.empty() ? "" : ",") + ("{\"screenname\":\"" + name + "\",\"score\":" + std::to_string(score) +
                                                 ",\"rank\":" + std::to_string(rank) + "}");
        }
        return "{\"game\":\"plon\",\"scores\":[" + list + "]}";
    }
};

// Runs the shipped menus against a scoreboard server whose answers depend on the kind of board
// asked for, not on the order of the requests.
class MarrowickBoards : public MenusTest {
protected:
    // The token has to be set before Show, because the requests carry its account id. The dialog
    // is only started here; a test waits until it is visible or the error has opened.
    void Open(const HttpServer& server) {
        LaunchShippedMenus("PlatformScoreboardURL = " + server.Url("/prod"));
        online::PlatformProvider::SetToken(AdaToken());
        // The shipped dialog, with the client it ships with, and a list of the overall ranks.
        dialog = core::Finder::FindOrThrow<MarrowickLeaderboardDialogRenderer>();
        dialog->relativeRankCount = 7;
        dialog->overallrankingsList = &NewObject("Overall")->transform();
        commands::CommandUtil::Execute(dialog->Show());
    }
    // Puts the texts of a row together as rank, name and score, so a test sees what a player would
    // read rather than the data behind it.
    static std::vector<std::string> Shown(const engine::Ref<engine::Transform>& list) {
        std::vector<std::string> rows;
        for (const auto& child : list->Children()) {
            const auto entry = child->GetComponent<LeaderboardEntry>();
            rows.push_back(entry->Rank->Text() + " " + entry->Name->Text() + " " + entry->Elo->Text());
        }
        return rows;
    }

    engine::Ref<MarrowickLeaderboardDialogRenderer> dialog;
};

// Follows six answers into three lists. In the game's list ann and bo tie at 90 and both show rank
// 1, while cy keeps 3. Of the ranks round the player, 15 and 20 lie within the 20 top ranks asked
// for and are left out, and 21 is added. The part of a name from the plus sign on is not shown, so
// "eve+1234" reads "eve".
TEST_F(MarrowickBoards, SixBoardsMakeTheGameAndOverallListsWithTiesAndTheRanksRoundThePlayer) {
    const HttpServer server(
        [](const ReceivedRequest& request) {
            const std::string kind = ScoreboardService::KindOf(request.target);
            if (kind == "game")
                return HttpAnswer{.body = ScoreboardService::Scores({{"ann", 90, 1}, {"bo", 90, 2}, {"cy", 80, 3}})};
            if (kind == "gameAround")
                return HttpAnswer{.body =
                                      ScoreboardService::Scores({{"dee", 70, 15}, {"fay", 65, 20}, {"ada", 60, 21}})};
            if (kind == "gameFriends")
                return HttpAnswer{.body = ScoreboardService::Scores({{"ada", 60, 21}, {"gus", 60, 22}})};
            if (kind == "overall") return HttpAnswer{.body = ScoreboardService::Scores({{"eve+1234", 500, 1}})};
            // A board round the player may fail: the overall list then shows its top rows alone,
            // and the dialog still opens.
            if (kind == "overallAround") return HttpAnswer{.status = 500};
            return HttpAnswer{.body = ScoreboardService::Scores({})};
        },
        Tls());
    Open(server);
    ASSERT_TRUE(StepUntil([&] { return dialog->Visible(); }, 5));
    EXPECT_THAT(Shown(dialog->rankingsList), ElementsAre("1 ann 90", "1 bo 90", "3 cy 80", "21 ada 60"));
    // Friends keep their own ranks, also when tied.
    EXPECT_THAT(Shown(dialog->friendsList), ElementsAre("21 ada 60", "22 gus 60"));
    EXPECT_THAT(Shown(dialog->overallrankingsList), ElementsAre("1 eve 500"));
    // The count of 7 set by the fixture has become 8, and the two requests round the player ask
    // for n=8.
    EXPECT_EQ(dialog->relativeRankCount, 8);

    std::vector<std::string> targets;
    for (const auto& request : server.Requests()) targets.push_back(request.target);
    const std::string me = "&relative=" + online::PlatformProvider::Token()->GetAccountID();
    // Compared without order, since nothing here fixes the order in which the requests arrive.
    EXPECT_THAT(
        targets,
        UnorderedElementsAre(
            "/prod/scoreboard/v1/scores?top=0&n=20",
            "/prod/scoreboard/v1/scores?top=0&n=20&friends=" + online::PlatformProvider::Token()->GetAccountID(),
            "/prod/scoreboard/v1/plon/scores?top=0&n=20",
            "/prod/scoreboard/v1/plon/scores?top=0&n=20&friends=" + online::PlatformProvider::Token()->GetAccountID(),
            "/prod/scoreboard/v1/scores?top=0&n=8" + me, "/prod/scoreboard/v1/plon/scores?top=0&n=8" + me));
    Logged::TakeAll();
}

TEST_F(MarrowickBoards, BoardsShowAFewMoreEntriesThanAskedButNotThousands) {
    const struct {
        int sent;
        std::size_t shown;
    } cases[] = {{25, 25}, {10000, MostLeaderboardRows}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.sent);
        std::vector<std::tuple<std::string, int, int>> many;
        // Scores fall by one with each rank and stay above zero, so there are no ties and the rank
        // shown equals the rank sent. The 25th row reads "25 p25 19975".
        for (int rank = 1; rank <= each.sent; ++rank) many.emplace_back("p" + std::to_string(rank), 20000 - rank, rank);
        const std::string scores = ScoreboardService::Scores(many);
        // The responder refers to `scores` instead of copying it. The server is declared later and
        // so is destroyed first, while the text still exists.
        const HttpServer server(
            [&](const ReceivedRequest& request) {
                // Without the boards round the player the lists hold just what the main boards
                // sent, so their sizes can be compared with the limit.
                if (ScoreboardService::KindOf(request.target).ends_with("Around")) return HttpAnswer{.status = 500};
                return HttpAnswer{.body = scores};
            },
            Tls());
        Open(server);
        ASSERT_TRUE(StepUntil([&] { return dialog->Visible(); }, 10));
        for (const auto& list : {dialog->rankingsList, dialog->friendsList, dialog->overallrankingsList}) {
            const std::vector<std::string> rows = Shown(list);
            ASSERT_EQ(rows.size(), each.shown);
            EXPECT_EQ(rows.front(), "1 p1 19999");
            const std::string last = std::to_string(each.shown);
            EXPECT_EQ(rows.back(), last + " p" + last + " " + std::to_string(20000 - each.shown));
        }
        Logged::TakeAll();
        Restart();
    }
}

// Lets the main boards fail one after another, and then the game's board once more with broken
// JSON under a good status. The overall friends count as a main board too, although no list here
// shows them.
TEST_F(MarrowickBoards, AFailedMainBoardShowsTheErrorInsteadOfTheBoardsAndLeadsToTheMainMenu) {
    struct Failing {
        std::mutex mutex;
        std::string kind;
        HttpAnswer answer;
    };
    // The server reads the failing kind and its answer while the test changes them from round to
    // round, hence the mutex and the shared ownership.
    auto failing = std::make_shared<Failing>();
    const HttpServer server(
        [failing](const ReceivedRequest& request) {
            const std::lock_guard lock(failing->mutex);
            const std::string kind = ScoreboardService::KindOf(request.target);
            if (kind == failing->kind) return failing->answer;
            if (kind.ends_with("Around")) return HttpAnswer{.status = 500};
            return HttpAnswer{.body = ScoreboardService::Scores({{"ann", 90, 1}})};
        },
        Tls());
    const std::pair<const char*, HttpAnswer> cases[] = {
        {"overall", {.status = 500}},     {"overallFriends", {.status = 500}}, {"game", {.status = 503}},
        {"gameFriends", {.status = 503}}, {"game", {.body = "[1,"}},
    };
    // One server serves the whole test, so the menus start once. Later rounds show the same dialog
    // again and so also check that it recovers from the failure before.
    bool opened = false;
    for (const auto& [kind, answer] : cases) {
        {
            // The lock ends with this block, before the dialog is shown. Held any longer, it would
            // block the server's answers.
            const std::lock_guard lock(failing->mutex);
            failing->kind = kind;
            failing->answer = answer;
        }
        if (opened) {
            commands::CommandUtil::Execute(dialog->Show());
        } else {
            Open(server);
            opened = true;
        }
        ASSERT_TRUE(StepUntil([] { return ui::DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 5)) << kind;
        EXPECT_FALSE(dialog->Visible()) << kind;
        // The other boards did answer, yet none of their rows may appear beside the error.
        EXPECT_THAT(dialog->rankingsList->Children(), IsEmpty()) << kind;
        core::Finder::FindOrThrow<ui::ErrorDialog>()->Ok();
        ASSERT_TRUE(StepUntil([] { return ui::DialogRenderer::IsOpen<GameSelectMenu>(); }, 5)) << kind;
        Settle();
        Logged::TakeAll();
    }
}

// Pushed over the main menu, a board that failed led to the error instead; shown plainly later, it no longer stands
// over the menu, and keeps the top once it hides.
TEST_F(MarrowickBoards, ABoardThatFailedWhenPushedStandsOverNothingAtItsNextPlainShow) {
    // Atomic because the server reads the flag while the test switches it. While it is set just
    // the game's board fails, which is enough to bring up the error.
    const auto failing = std::make_shared<std::atomic<bool>>(true);
    const HttpServer server(
        [failing](const ReceivedRequest& request) {
            const std::string kind = ScoreboardService::KindOf(request.target);
            if (kind == "game" && *failing) return HttpAnswer{.status = 503};
            if (kind.ends_with("Around")) return HttpAnswer{.status = 500};
            return HttpAnswer{.body = ScoreboardService::Scores({{"ann", 90, 1}})};
        },
        Tls());
    LaunchShippedMenus("PlatformScoreboardURL = " + server.Url("/prod"));
    online::PlatformProvider::SetToken(AdaToken());
    ASSERT_TRUE(StepUntil([] { return ui::DialogRenderer::IsOpen<GameSelectMenu>(); }, 5));
    Settle();
    // Push opens the board over the main menu. This relation is what must be gone after the
    // failure, so the later Show goes through the board itself and not through the menu.
    const auto board = core::Finder::FindOrThrow<GameSelectMenu>()->Push<MarrowickLeaderboardDialogRenderer>();
    ASSERT_TRUE(StepUntil([] { return ui::DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 5));
    core::Finder::FindOrThrow<ui::ErrorDialog>()->Ok();
    Settle();
    Logged::TakeAll();

    *failing = false;
    // With the flag off the same board now opens. After Hide the menu has to be open still, while
    // the board remains the top dialog.
    commands::CommandUtil::Execute(board->Show());
    ASSERT_TRUE(StepUntil([&] { return board->Visible(); }, 5));
    Settle();
    board->Hide();
    Settle();
    ASSERT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
    EXPECT_EQ(ui::DialogRenderer::Top(), board);
}

TEST_F(MarrowickBoards, ABoardAnsweredWithoutScoresShowsNoRowsInsteadOfTheError) {
    // Each case: the kinds answered with a body that holds no list of scores; every other main board has one score
    // and the boards around the player fail unless listed.
    const struct {
        std::string body;
        std::vector<std::string> bare;
        std::vector<std::string> rankings, friends, overall;
    } cases[] = {
        {R"({"game":"plon"})", {"game"}, {}, {"1 ann 90"}, {"1 ann 90"}},
        {R"({"game":"plon"})", {"game", "gameAround", "overallAround"}, {}, {"1 ann 90"}, {"1 ann 90"}},
        {"null", {"gameFriends", "overall"}, {"1 ann 90"}, {}, {}},
        {R"({"game":"plon","scores":null})",
         {"overallFriends", "gameAround"},
         {"1 ann 90"},
         {"1 ann 90"},
         {"1 ann 90"}},
    };
    for (const auto& each : cases) {
        // Names the body and the kinds that got it, so that a failure inside the loop tells which
        // case it was.
        SCOPED_TRACE(each.body + " from " + core::Strings::Join(each.bare, ", "));
        const HttpServer server(
            [&](const ReceivedRequest& request) {
                const std::string kind = ScoreboardService::KindOf(request.target);
                // Checked before the boards round the player are refused, so listing "gameAround"
                // gives it the bare body instead of a 500. Both ways have to end in the same
                // lists.
                if (std::ranges::find(each.bare, kind) != each.bare.end()) return HttpAnswer{.body = each.body};
                if (kind.ends_with("Around")) return HttpAnswer{.status = 500};
                return HttpAnswer{.body = ScoreboardService::Scores({{"ann", 90, 1}})};
            },
            Tls());
        Open(server);
        ASSERT_TRUE(StepUntil([&] { return dialog->Visible(); }, 5));
        // An answer without scores counts as an empty board. A failed status or broken JSON leads
        // to the error dialog instead.
        EXPECT_FALSE(ui::DialogRenderer::IsOpen<ui::ErrorDialog>());
        EXPECT_EQ(Shown(dialog->rankingsList), each.rankings);
        EXPECT_EQ(Shown(dialog->friendsList), each.friends);
        EXPECT_EQ(Shown(dialog->overallrankingsList), each.overall);
        Logged::TakeAll();
        Restart();
    }
}

// Going to the boards from the rankings menu opens the login form first. The form holds the target
// in ContinueTo, and it has to be the platform's dialog, not the one fed by the session.
TEST_F(MarrowickBoards, TheRankingsMenuLeadsThroughTheLoginFormToThePublishersBoards) {
    LaunchShippedMenus();
    const auto rankings = core::Finder::FindOrThrow<RankingsMenu>();
    ui::DialogRenderer::Top()->Goto(rankings);
    Settle();
    ASSERT_TRUE(rankings->Visible());
    rankings->GoToLeaderboards();
    ASSERT_TRUE(StepUntil([] { return ui::DialogRenderer::IsOpen<LoginForm>(); }, 5));
    EXPECT_EQ(core::Finder::FindOrThrow<LoginForm>()->ContinueTo(),
              core::Finder::FindOrThrow<MarrowickLeaderboardDialogRenderer>());
}

TEST_F(MarrowickBoards, TheMainMenuLeadsThroughTheLoginFormToThePublishersBoards) {
    LaunchShippedMenus();
    ASSERT_TRUE(StepUntil([] { return ui::DialogRenderer::IsOpen<GameSelectMenu>(); }, 5));
    // The main menu has a way of its own to the boards, without the rankings menu in between, and
    // must give the login form the same target.
    core::Finder::FindOrThrow<GameSelectMenu>()->OpenLeaderboards();
    ASSERT_TRUE(StepUntil([] { return ui::DialogRenderer::IsOpen<LoginForm>(); }, 5));
    EXPECT_EQ(core::Finder::FindOrThrow<LoginForm>()->ContinueTo(),
              core::Finder::FindOrThrow<MarrowickLeaderboardDialogRenderer>());
}

// Builds a bare toast from JSON, so it checks the texts and the animator's flags without the
// shipped scene.
TEST_F(MarrowickBoards, TheToastShowsThePointsAndTheMessageWhenThereIsOne) {
    LaunchMenus();
    const auto toast =
        Build(
            R"({"RectTransform": {}, "CanvasGroup": {}, "Animator": {"controller": "animators/points_toast"}, "MarrowickPointsToastRenderer": {"animator": ".",
        "points": "Points", "message": "Message"}, "children": [{"name": "Points", "RectTransform": {}, "Label": {}},
        {"name": "Message", "RectTransform": {}, "Label": {}}]})")
            ->GetComponent<MarrowickPointsToastRenderer>();
    // The empty message comes second on purpose: the Description flag, set by the first toast, has
    // to be cleared again, while Achievement is set both times.
    for (const std::string message : {"A fine win", ""}) {
        toast->Toast(250, message);
        EXPECT_EQ(toast->points->Text(), "250");
        EXPECT_EQ(toast->message->Text(), message);
        EXPECT_EQ(toast->animator->GetBool("Description"), !message.empty());
        EXPECT_TRUE(toast->animator->GetBool("Achievement"));
    }
}

// The scene holds the toast for a caller to come: hidden, and once shown, clear of the bar's corners on any screen.
TEST_F(MarrowickBoards, TheShippedToastShowsThePointsAndTheMessageClearOfTheBarAndFadesAgain) {
    bool launched = false;
    for (const Display& display : {MenuDisplays()[0], MenuDisplays()[2]}) {
        // Restarts before the second display but not before the first. The display is chosen
        // before the menus launch, so their layout is made for it.
        if (std::exchange(launched, true)) Restart();
        UseDisplay(display);
        LaunchShippedMenus();
        const auto toast = core::Finder::FindOrThrow<MarrowickPointsToastRenderer>();
        const auto alpha = [&] { return toast->sceneObject().GetComponent<engine::CanvasGroup>()->alpha; };
        EXPECT_EQ(alpha(), 0);
        // A dialog that is shown moves to the end of its screen, so the toast stands on a screen drawn after theirs.
        const auto orderOf = [](const engine::Component& part) {
            return part.sceneObject().GetComponentInParent<engine::Canvas>()->sortingOrder;
        };
        EXPECT_GT(orderOf(*toast), orderOf(*core::Finder::FindOrThrow<GameSelectMenu>()));
        for (const std::string message : {"Best score on the reef", ""}) {
            SCOPED_TRACE(std::string(display.name) + " \"" + message + "\"");
            toast->Toast(120, message);
            EXPECT_EQ(toast->points->Text(), "120");
            EXPECT_EQ(toast->message->Text(), message);
            EXPECT_EQ(toast->animator->GetBool("Description"), !message.empty());
            EXPECT_TRUE(toast->animator->GetBool("Achievement"));
            // It comes in at once, and stays to be read.
            ASSERT_TRUE(StepUntil([&] { return alpha() >= 1; }, 0.5F));
            // Stays at full strength for a while after fading in, then has to be gone within the
            // longer wait at the end of the loop. That also leaves the second toast a hidden
            // start.
            StepFor(1);
            EXPECT_EQ(alpha(), 1);
            // Without a message its object is switched off, not merely left with no text.
            EXPECT_EQ(toast->message->sceneObject().ActiveSelf(), !message.empty());
            const engine::Rect shown = ScreenRectOf(toast->sceneObject());
            // The extra parentheses keep the commas inside the braces from being read as separate
            // arguments of the macro.
            EXPECT_TRUE((PlaymatScreen{display.name, display.size, display.dpi}.Holds(shown)));
            for (const auto& corner : engine::Scenes::Find("GlobalNav")->GetComponent<GlobalNav>()->corners) {
                EXPECT_FALSE(shown.Overlaps(ScreenRectOf(*corner))) << corner->Name();
            }
            OfferScreenshot(std::string(display.name) + (message.empty() ? "_points_toast" : "_points_toast_message"));
            ASSERT_TRUE(StepUntil([&] { return alpha() <= 0; }, 4));
        }
    }
}

// A row takes the rank shown for the row before when their scores are equal, and its own rank
// otherwise. Scores 90, 90, 80, 80 and 70 with ranks 1 to 5 show 1, 1, 3, 3 and 5: after a tie the
// count goes on with the rank sent, leaving a gap. An empty list gives an empty result.
TEST(DisplayedRanks, ATieShowsTheRankOfTheRowBefore) {
    const auto ranks = DisplayedRanks({{"a", 90, 1}, {"b", 90, 2}, {"c", 80, 3}, {"d", 80, 4}, {"e", 70, 5}});
    EXPECT_THAT(ranks, ElementsAre(1, 1, 3, 3, 5));
    EXPECT_THAT(DisplayedRanks({}), IsEmpty());
}

}  // namespace
}  // namespace kvr::menus
