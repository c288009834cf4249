/*
 * Pushes hand-written lobby frames at an open lobby screen and checks what its rows, its waiting
 * room and the log make of them. The frames are raw JSON, because broken syntax, wrong types and
 * absurd counts are the point. Each test opens the lobby first and then waits on a visible effect
 * of the pushed frame before it checks anything. The two table-driven tests keep one lobby open
 * across all their cases, so every case has to leave the screen fit for the next one.
 */
#include <gmock/gmock.h>

#include <set>

#include "core/localization/l.h"
#include "support/engine/tap_targets.h"
#include "support/logged.h"
#include "support/menus/lobby_menus_test.h"
#include "support/net/session_test.h"
#include "ui/dialogs/confirm_dialog.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using namespace LobbyFrames;
using ::testing::ElementsAre;
using ui::DialogRenderer;

using LobbyFrameInput = LobbyMenusTest;

// Writes `open` depth times, then `inner`, then `close` depth times: deep(2, "[", "", "]") gives
// "[[]]". The caller picks a matching pair, and a depth of zero leaves `inner` alone.
std::string deep(int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    for (int level = 0; level < depth; ++level) text += open;
    text += inner;
    for (int level = 0; level < depth; ++level) text += close;
    return text;
}

/// A live game hosted by Bo, with these members and players.
std::string gameWith(int id, const std::string& members, const std::string& players = Account(2, "Bo")) {
    // `members` is spliced in as raw JSON between two commas, so it has to be at least one
    // complete "key":value pair without a comma at either end. GameId stays first because a test
    // below cuts the id out of the text by its position.
    return R"({"GameId":")" + GuidText(id) + R"(","CreatorId":")" + GuidText(2) + R"(",)" + members +
           R"(,"PlayersInGame":[)" + players + R"(],"MatchType":"Live"})";
}

// Every case runs while the player sits in the room of game 21, so a frame that upset either the
// list or the room would show at once.
TEST_F(LobbyFrameInput, FramesThatDoNotReadOrMakeNoSenseAreSkippedAndTheLobbyAndItsRoomGoOn) {
    openLobby({Game(21, 3, {{2, "Bo"}})});
    Tap(joinOf(21));
    ASSERT_TRUE(DialogRenderer::IsOpen<WaitingForPlayersDialog>());
    Settle();
    const std::string open = core::L::LT("playonline.waitingForPlayers");
    const std::string noId = R"({"MaximumPlayerSessionCount":2,"PlayersInGame":[)" + Account(3, "Cy") + "]}";

    const std::string unread = "Dropping a lobby frame that does not read";
    const std::string passed = "[RankedGameSelect] Passing over";
    // A frame has one of three outcomes: it is dropped whole with the `unread` message, it is read
    // but passed over with a message of its own, or it is taken without either, which an empty
    // `logged` stands for.
    const struct {
        const char* what;
        std::string frame;
        /// What the log says of it, once; nothing when empty.
        std::string logged;
        /// The game that it lists, when it should.
        std::optional<int> listed = {};
    } cases[] = {
        {"not JSON", R"({"name":"LobbyGameList","value":{"games":[)", unread},
        {"no envelope", R"([1,2,3])", unread},
        {"null", "null", unread},
        {"a bare text", R"("LobbyGameList")", unread},
        {"an unknown name", R"({"name":"LobbyGameExploded","value":{"gameID":"x"}})", unread},
        {"no name", R"({"value":{"games":[]}})", unread},
        // An object where the list is due reads as a list without games.
        {"a list that is an object", R"({"name":"LobbyGameList","value":{"games":{"GameId":"x"}}})", ""},
        {"a list that is a number", R"({"name":"LobbyGameList","value":{"games":7}})", unread},
        {"a value that is a text", R"({"name":"LobbyGameList","value":"games"})", unread},
        {"a game that is a list", R"({"name":"LobbyGameAdded","value":{"gameSession":[1]}})", unread},
        {"an account that is a text",
         R"({"name":"LobbyJoined","value":{"gameSession":)" + Game(21, 3, {{2, "Bo"}, {5, "Ed"}}) +
             R"(,"account":"Ed"}})",
         unread},
        {"an id that is no GUID", R"({"name":"LobbyGameRemoved","value":{"gameID":"not a guid"}})", unread},
        {"an id that is a number", R"({"name":"LobbyGameRemoved","value":{"gameID":42}})", unread},
        {"nested past the codec's limit",
         R"({"name":"LobbyGameList","value":{"games":)" + deep(200, "[", "", "]") + "}}", unread},
        {"options nested past the codec's limit",
         List({gameWith(31, R"("GameOptions":)" + deep(200, R"({"a":)", "1", "}"))}), unread},
        {"a count beyond 32 bits", List({gameWith(32, R"("MaximumPlayerSessionCount":1e12)")}), unread},
        {"a game without an id", List({noId}), passed + " a listed game without an id"},
        {"an added game without an id", R"({"name":"LobbyGameAdded","value":{"gameSession":)" + noId + "}}",
         passed + " an added game without an id"},
        {"a join without a game or account", R"({"name":"LobbyJoined","value":{}})", passed + " a join without a game"},
        {"a leave without a game", R"({"name":"LobbyLeft","value":{"account":)" + Account(2, "Bo") + "}}",
         passed + " a leave without a game"},
        {"a leave without an account", R"({"name":"LobbyLeft","value":{"gameID":")" + GuidText(21) + "\"}}", ""},
        {"a removal without a game", R"({"name":"LobbyGameRemoved","value":{}})", passed + " a removal without a game"},
        {"a start without a session", R"({"name":"LobbyGameStarted","value":{}})",
         passed + " a start without a game session"},
        {"counts that are negative",
         List({gameWith(33, R"("MaximumPlayerSessionCount":-2,"CurrentPlayerSessionCount":-7,"AIPlayerCount":-1)")}),
         "", 33},
        {"counts that are huge",
         List({gameWith(34, R"("MaximumPlayerSessionCount":2147483647,"CurrentPlayerSessionCount":2147483647,)"
                            R"("AIPlayerCount":2147483647)")}),
         "", 34},
    };
    // Clears what opening the lobby and the room logged, so that the counts below belong to the
    // cases alone.
    Logged::TakeAll();
    // The announced games are numbered from 801 up, well clear of game 21 and of the ids in the
    // table, so their rows cannot be mistaken for a case's own.
    int sentinel = 800;
    for (const auto& [what, frame, logged, listed] : cases) {
        SCOPED_TRACE(what);
        // A game announced after the frame shows that the frame has been taken.
        ++sentinel;
        // Both frames go in one push, the case's first. Waiting for the second one's row also
        // proves that a bad frame does not hold up those behind it.
        push({frame, Added(Game(sentinel, 3, {{3, "Cy"}}), 3, "Cy")}, [&] { return static_cast<bool>(row(sentinel)); });
        // Checked for every case, so a frame that should be passed over or taken must not be
        // reported as unreadable either.
        EXPECT_EQ(Logged::Take(unread), logged == unread ? 1 : 0);
        if (logged.starts_with(passed)) EXPECT_EQ(Logged::Take(logged), 1);
        // The case's own message has been taken just before, so anything found here is a repeat or
        // a message that the case does not expect.
        EXPECT_EQ(Logged::Take(passed), 0);
        Logged::TakeAll();
        if (listed) EXPECT_TRUE(row(*listed));
        EXPECT_TRUE(row(21));
        EXPECT_TRUE(DialogRenderer::IsOpen<WaitingForPlayersDialog>());
        // Bo and two free seats make up the three of game 21; the dash is the fourth place, which
        // the game does not have.
        EXPECT_THAT(seats(), ElementsAre("Bo", open, open, "-"));
    }
    // Game 21, the two listed games 33 and 34, and one announced game per case: with 25 cases that
    // is 1 + 2 + 25 = 28 rows. The sum also shows that a later list leaves the rows it does not
    // name in place.
    EXPECT_EQ(screen().Rows().size(), 1 + 2 + (sentinel - 800));
}

// The start is reported to the player as a failed join, but the room must not take it for the
// start of its own game.
TEST_F(LobbyFrameInput, AStartWhoseSessionIdIsTooShortForAGameIdIsNoStartOfTheRoomsGame) {
    openLobby({Game(21, 3, {{2, "Bo"}})});
    Tap(joinOf(21));
    ASSERT_TRUE(DialogRenderer::IsOpen<WaitingForPlayersDialog>());
    push({R"({"name":"LobbyGameStarted","value":{"gameSession":{"GameSessionId":"arn:game/12345","Port":1}}})"},
         [] { return errorSays("playonline.joinFailed"); });
    // A start of the room's own game would lock the room and change its description; here both
    // stay as they were after the join.
    EXPECT_FALSE(room().PreventingLobbyChanges());
    EXPECT_EQ(room().Description->text, core::L::LT("playonline.afterJoin"));
    Logged::TakeAll();
    Tap("Confirm");
    EXPECT_TRUE(DialogRenderer::IsOpen<RankedGameSelect>());
}

// The row repeats the server's numbers, while the room has four places to fill whatever the
// numbers say. With three seats and one computer they read Bo, open, open, computer; with huge
// counts the open seats use up all four before a computer's turn comes.
TEST_F(LobbyFrameInput, ARowAndRoomOfAGameWithCountsOutOfAllProportionShowTheSeatsItHas) {
    const std::string open = core::L::LT("playonline.waitingForPlayers");
    const std::string computer = core::L::LT("lobby.aiplayer");
    const struct {
        const char* what;
        std::string game;
        /// The row's count of players and seats, whether it lets the player join, then the room's seats, if entered.
        std::string players;
        bool joinable;
        std::vector<std::string> seats;
    } cases[] = {
        {"huge counts",
         Game(41, 2147483647, {{2, "Bo"}}, "Live", false, 2147483647),
         "1/2147483647",
         true,
         {"Bo", open, open, open}},
        {"seats and computers that are negative", Game(42, -1, {{2, "Bo"}}, "Live", false, -5), "1/-1", false, {}},
        // The row shows the server's count as it is.
        {"a count below the players listed",
         gameWith(43, R"("MaximumPlayerSessionCount":2,"CurrentPlayerSessionCount":0)",
                  Account(2, "Bo") + "," + Account(3, "Cy")),
         "0/2",
         true,
         {}},
        {"a count above the players listed",
         gameWith(46, R"("MaximumPlayerSessionCount":3,"CurrentPlayerSessionCount":3)", Account(2, "Bo")),
         "3/3",
         false,
         {}},
        {"more players than the room has seats",
         Game(44, 7, {{2, "Bo"}, {3, "Cy"}, {4, "Di"}, {5, "Ed"}, {6, "Fi"}}),
         "5/7",
         true,
         {"Bo", "Cy", "Di", "Ed"}},
        {"seats and a computer", Game(45, 3, {{2, "Bo"}}, "Live", false, 1), "1/3", true, {"Bo", open, open, computer}},
    };
    // Starts without games, so that each case's row is the only one on the screen.
    openLobby({});
    for (const auto& [what, game, players, joinable, expected] : cases) {
        SCOPED_TRACE(what);
        // The text opens with {"GameId":" which is 11 characters, and a GUID takes the next 36.
        // This holds only while GameId is the first member of the game's JSON.
        const std::string id = game.substr(11, 36);
        push({List({game})}, [&] { return screen().Rows().contains(core::GameID(id)); });
        Settle();
        EXPECT_EQ(screen().Rows().at(core::GameID(id))->playersText->text, players);
        // The button follows the server's count, not the list of players: 0/2 can be joined with
        // two players listed, 3/3 cannot with one, and 1/-1 has no seat left.
        EXPECT_EQ(TapPointOf("Join-" + id).has_value(), joinable);
        // A row without seats to show is not entered.
        if (joinable && !expected.empty()) {
            Tap("Join-" + id);
            ASSERT_TRUE(DialogRenderer::IsOpen<WaitingForPlayersDialog>());
            Settle();
            EXPECT_EQ(seats(), expected);
            // The room is left before its game is removed below, since a removal under an open
            // room raises an error dialog instead.
            room().GoBack();
            ASSERT_TRUE(lobbyUntil([] { return DialogRenderer::IsOpen<RankedGameSelect>(); }));
        }
        // Waiting until no rows are left keeps one case's game out of the next one's checks.
        push({R"({"name":"LobbyGameRemoved","value":{"gameID":")" + id + "\"}}"},
             [] { return screen().Rows().empty(); });
        Settle();
    }
}

}  // namespace
}  // namespace kvr::testing
