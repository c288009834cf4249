/*
 * Drives the notifications display through its pop-up, first in the plain menus and then inside a
 * live lobby. A test puts notices into a list of its own, steps the engine until the display
 * reacts, and reads the result from three places: the open pop-up, the ids the list saw
 * acknowledged, and the requests the game server received. The server's answer decides whether a
 * turn is shown at all, so tests set it before they add the notice. Waits come before checks
 * because the display and its dialog react over several steps.
 */
#include <gmock/gmock.h>

#include "app/preferences/prefs.h"
#include "core/localization/l.h"
#include "core/models/versioned_model.h"
#include "core/services/finder.h"
#include "menus/lobby/waiting_room.h"
#include "menus/notifications/notification_popup.h"
#include "menus/notifications/wux_notifications.h"
#include "net/notifications/notifications.h"
#include "support/menus/lobby_menus_test.h"
#include "support/menus/menus_test.h"
#include "support/net/session_test.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using core::Finder::FindOrThrow;
using ui::DialogRenderer;

// Looks the dialog up at each call instead of keeping it, so a wait condition reads the pop-up
// that is there now. Conditions that may run before it opens ask shown() first.
NotificationPopupDialog& popup() {
    return *FindOrThrow<NotificationPopupDialog>();
}

/// The notifications as a test lists them; acknowledging one takes it off the list.
class ListedNotifications final : public core::VersionedModel, public net::INotificationsSource {
public:
    bool Initialized() const override { return initialized; }
    void Request() override {}
    const std::vector<net::NotificationPtr>& All() const override { return list; }
    // The id goes into its own record before the notice leaves the list, so WasAcknowledged can
    // still answer afterwards. The erase compares pointers: another notice with equal content
    // would stay.
    void Acknowledge(const net::NotificationPtr& notice) override {
        acknowledged.push_back(notice->NotificationID);
        std::erase(list, notice);
        markDirty();
    }
    // Empties the list without recording ids, so WasAcknowledged stays false for notices that
    // leave this way.
    void AcknowledgeAll() override {
        list.clear();
        markDirty();
    }
    void Add(int id, const std::string& payload, std::optional<net::NotificationTypes> type = {}) {
        list.push_back(
            std::make_shared<net::Notification>(core::NotificationID::CreateID(GuidText(id)), type, payload));
        markDirty();
    }
    // Leaves the list as it is. A test can thus take the source away while a notice is still
    // unacknowledged.
    void SetInitialized(bool value) {
        initialized = value;
        markDirty();
    }
    // Builds the id the same way Add does, so a test can name a notice by its small number
    // throughout.
    bool WasAcknowledged(int id) const {
        return std::ranges::count(acknowledged, core::NotificationID::CreateID(GuidText(id))) > 0;
    }

    std::vector<std::optional<core::NotificationID>> acknowledged;

private:
    std::vector<net::NotificationPtr> list;
    bool initialized = true;
};

// Account ids count up from 1 in the order of the names: Bo and Cy become #1 and #2, and no names
// give an empty array. Names are inserted as they are, so they must not need JSON escaping.
std::string players(const std::vector<std::string>& names) {
    std::string text;
    int id = 1;
    for (const auto& name : names) {
        text += std::string(text.empty() ? "" : ",") + R"({"accountID":#)" + std::to_string(id++) + R"(,"username":")" +
                name + R"("})";
    }
    return "[" + text + "]";
}

// The options are raw JSON and must be a whole object. Names stand under "players" here, but under
// "playerSlots" in a found match.
std::string turnReady(int game, int turn, const std::vector<std::string>& names, const std::string& options = "{}") {
    return Envelope("PBMTurnReady", R"({"gameID":#)" + std::to_string(game) + R"(,"players":)" + players(names) +
                                        R"(,"gameOptions":)" + options + R"(,"turnNumber":)" + std::to_string(turn) +
                                        "}");
}

std::string matchFound(int game, const std::vector<std::string>& names, const std::string& options = "{}") {
    return Envelope("PBMMatchFound", R"({"gameID":#)" + std::to_string(game) + R"(,"playerSlots":)" + players(names) +
                                         R"(,"gameOptions":)" + options + "}");
}

class WuxNotificationsTest : public MenusTest {
protected:
    // The menus have to be launched first, since the notifications object that takes the source is
    // looked up in them.
    void SetUp() override {
        LaunchShippedMenus("GameURL = " + game.Url("/game/"));
        FindOrThrow<net::Notifications>()->SetSource(source);
    }

    static bool shown() { return DialogRenderer::IsOpen<NotificationPopupDialog>(); }
    // Matches by prefix, so the caller chooses how narrow the count is: "playturn" counts the
    // requests for every game, while a path that goes on to the game's id counts that game's
    // alone.
    std::size_t requests(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : game.Requests()) count += request.target.starts_with("/game/" + path);
        return count;
    }

    std::shared_ptr<ListedNotifications> source = std::make_shared<ListedNotifications>();
    // The server's handler reads this at each request, so a change holds for the requests that
    // follow. It is declared before the server and therefore outlives it.
    HttpAnswer answer{};
    HttpServer game{[this](const ReceivedRequest&) { return answer; }, Tls()};
};

TEST_F(WuxNotificationsTest, AFoundMatchGivesWayToItsTurnAndOkGoesOnToTheNext) {
    source->Add(1, matchFound(7, {"Bo"}));
    ASSERT_TRUE(StepUntil([] { return shown(); }));
    Settle();
    EXPECT_EQ(popup().title->text, core::L::LT("playonline.matchFound"));
    EXPECT_EQ(popup().body->text, core::L::LT("multiplayer.matchCreated.2", "Bo"));

    // Same game as the found match, which is why the first notice is acknowledged without a tap.
    // The spaces around the name must be gone in the text.
    source->Add(2, turnReady(7, 3, {" Bo "}));
    ASSERT_TRUE(StepUntil([&] { return source->WasAcknowledged(1); }));
    ASSERT_TRUE(StepUntil([] { return popup().body->text == core::L::LT("multiplayer.yourTurn.2", "Bo"); }));
    // One request in total for this game: the found match and its turn do not both ask.
    EXPECT_EQ(requests("isplayerstillactiveingame?gameID=" + GuidText(7) + "&client=plon"), 1U);
    EXPECT_TRUE(popup().actionableButtons->ActiveSelf());
}

TEST_F(WuxNotificationsTest, TurnsThatAreNoLongerTheirsOrSeenBeforeAndPayloadsOfNoKindAreAcknowledgedUnseen) {
    struct Case {
        const char* what;
        int status;
        std::string payload;
        std::optional<net::NotificationTypes> type;
    };
    // The first case fails through the server's 500. The others get a 200, so it must be the
    // payload or the type that keeps them from showing.
    const Case cases[] = {
        {"not in the game", 500, turnReady(8, 2, {"Bo"}), {}},
        {"a game's end", 200, Envelope("PBMGameEnded", R"({"gameID":#8,"players":[]})"), {}},
        {"no payload", 200, "", {}},
        {"an unknown kind", 200, Envelope("NoSuchMessage", "{}"), {}},
        {"no pop-up wanted", 200, turnReady(9, 2, {"Bo"}), net::NotificationTypes::NoPopup},
    };
    int id = 10;
    for (const Case& each : cases) {
        // Set before the notice is added, so that the question about this notice already meets
        // this answer.
        answer = {.status = each.status};
        source->Add(++id, each.payload, each.type);
        ASSERT_TRUE(StepUntil([&] { return source->WasAcknowledged(id); }, 5)) << each.what;
        EXPECT_FALSE(shown()) << each.what;
    }
    // The same turn a second time is not news, and the next one still shows.
    answer = {};
    // Game 9 was acknowledged unseen at turn 2, and its turn 4 still has to show. The default
    // answer counts as the player being in the game.
    source->Add(30, turnReady(9, 4, {"Bo"}));
    ASSERT_TRUE(StepUntil([] { return shown(); }));
    Tap("Later");
    // Checked without a step in between: the tap itself acknowledges.
    EXPECT_TRUE(source->WasAcknowledged(30));
    Logged::Take("Failed to analyze");
}

TEST_F(WuxNotificationsTest, AFriendGamesFirstTurnSaysSoToAllButItsCreator) {
    // The body depends on three things together: a friend game in either spelling of true, a
    // creator who is someone else, and a turn of 0 or 1. Turn 2 of the same game gets the ordinary
    // text.
    struct Case {
        const char* options;
        int turn;
        const char* body;
    };
    // Nobody is signed in here, so a game without a creator is the player's own.
    const Case cases[] = {
        {R"({"FriendGame":"True","CreatorID":"someone"})", 1, "multiplayer.yourTurn.friendMatchStart.2"},
        {R"({"FriendGame":"True","CreatorID":"someone"})", 2, "multiplayer.yourTurn.2"},
        {R"({"FriendGame":"true","CreatorID":"someone"})", 0, "multiplayer.yourTurn.friendMatchStart.2"},
        {R"({"FriendGame":"True"})", 1, "multiplayer.yourTurn.2"},
        {R"({"FriendGame":"True","CreatorID":"someone"})", 1, "multiplayer.yourTurn.friendMatchStart.2"},
        {R"({"FriendGame":"False","CreatorID":"someone"})", 1, "multiplayer.yourTurn.2"},
    };
    // Queued together, so that each acknowledgement shows the next in the same pop-up.
    int game = 0;
    // Notices 41 to 46 belong to games 1 to 6. With a game each, none of them gives way to a later
    // one as a found match does to its turn.
    for (const Case& each : cases) {
        ++game;
        source->Add(40 + game, turnReady(game, each.turn, {"Bo"}, each.options));
    }
    // The expected bodies alternate between the two texts. The pop-up stays the same and so does
    // the name, so a change of text is what shows that the next notice has arrived; keep
    // neighbours different when adding a case.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The count grows by one per notice: the server is asked when a notice's turn to show
        // comes, not when it is queued.
        ASSERT_TRUE(WaitFor([&] { return requests("isplayerstillactiveingame") == i + 1; }));
        ASSERT_TRUE(StepUntil([&] { return shown() && popup().body->text == core::L::LT(cases[i].body, "Bo"); }))
            << cases[i].options << " shows " << popup().body->text;
        Settle();
        FindOrThrow<WuxNotifications>()->AcknowledgeNotification();
    }
    // The last acknowledgement must leave neither a listed notice nor a current one, and then the
    // pop-up closes.
    EXPECT_TRUE(StepUntil([&] { return source->All().empty() && !FindOrThrow<WuxNotifications>()->Current(); }));
    EXPECT_TRUE(StepUntil([] { return !shown(); }));
}

TEST_F(WuxNotificationsTest, AResignationOnlyTellsAFriendChallengeSaysCreatedAndLosingTheListHidesThePopUp) {
    source->Add(60, Envelope("PBMGameResigned", R"({"gameID":#4,"playerSlots":)" + players({"Bo"}) + "}"));
    ASSERT_TRUE(StepUntil([] { return shown(); }));
    Settle();
    EXPECT_EQ(popup().title->text, core::L::LT("gameoptions.resigned"));
    EXPECT_EQ(popup().body->text, core::L::LT("multiplayer.matchResigned.2", "Bo"));
    // A resignation leaves nothing to play, so the buttons that lead to a game are hidden.
    EXPECT_FALSE(popup().actionableButtons->ActiveSelf());
    FindOrThrow<WuxNotifications>()->AcknowledgeNotification();
    EXPECT_TRUE(source->WasAcknowledged(60));

    source->Add(61, matchFound(5, {"Bo"}, R"({"gameType":"FriendChallenge"})"));
    // The earlier pop-up may still be open just after its acknowledgement, so the wait asks for
    // the new title as well. The game type in the options turns "found" into "created".
    ASSERT_TRUE(StepUntil([] { return shown() && popup().title->text == core::L::LT("playonline.matchCreated"); }));
    // While it still opens.
    EXPECT_TRUE(popup().actionableButtons->ActiveSelf());
    source->SetInitialized(false);
    EXPECT_TRUE(StepUntil([] { return !shown(); }));
    // Hiding the pop-up because the list is gone must not count as the player having dealt with
    // the notice.
    EXPECT_FALSE(source->WasAcknowledged(61));
}

TEST_F(WuxNotificationsTest, ANoticeThatComesWhileTheLastPopUpStillOpensShowsNext) {
    const auto display = FindOrThrow<WuxNotifications>();
    source->Add(62, Envelope("PBMGameResigned", R"({"gameID":#4,"playerSlots":)" + players({"Bo"}) + "}"));
    // A notice becomes current before its pop-up counts as open, and this test acts in that gap.
    ASSERT_TRUE(StepUntil([&] { return display->Current() != nullptr; }));
    EXPECT_FALSE(shown()) << "the pop-up still opens";
    // Acknowledged at once, the display ends once the opening has; the next notice comes meanwhile.
    display->AcknowledgeNotification();
    Step();
    source->Add(63, matchFound(5, {"Cy"}));
    EXPECT_TRUE(StepUntil([] { return shown() && popup().title->text == core::L::LT("playonline.matchFound"); }));
    // The acknowledgement was meant for notice 62 and must not carry over to the one that follows.
    EXPECT_FALSE(source->WasAcknowledged(63));
}

TEST_F(WuxNotificationsTest, GoingToTheGameAcknowledgesItOnceAndAsksForTheTurn) {
    answer = {.status = 500};
    source->Add(50, turnReady(5, 2, {"Bo"}));
    // A turn the server refuses is acknowledged unseen and must not block the turn added after it.
    ASSERT_TRUE(StepUntil([&] { return source->WasAcknowledged(50); }));
    answer = {};
    source->Add(52, turnReady(6, 2, {"Bo"}));
    ASSERT_TRUE(StepUntil([] { return shown(); }));
    Settle();
    // Changed only once the pop-up is up: the question whether the player is still in the game
    // needed the good answer, while the request for the turn is to fail.
    answer = {.status = 500};
    Tap("GoToGame");
    // A second go while the first is under way. The steps below give a second request time to
    // appear before the count is checked.
    popup().GoToGame();
    ASSERT_TRUE(WaitFor([&] { return requests("playturn?gameID=" + GuidText(6)) == 1; }));
    Step(5);
    EXPECT_EQ(requests("playturn"), 1U);
    EXPECT_TRUE(source->WasAcknowledged(52));
    ASSERT_TRUE(FindOrThrow<WuxNotifications>()->Current()) << "it stays current until the scene changes";
    Logged::Take("");
}

TEST_F(WuxNotificationsTest, TheRowsOfPlayersLeaveOutThePlayerWhereverTheNameStands) {
    app::Prefs::Get().RememberedScreenname.Set("Ada");
    const auto rows = WuxNotifications::PlayerSlotsString({"Ada", "Bo", "Cy"});
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].playerName, "Bo");
    EXPECT_TRUE(rows[0].showDivider);
    // The divider follows the rows that remain: the last one has none, although it was third among
    // the names given.
    EXPECT_FALSE(rows[1].showDivider);
    // Three names leave two rows, so a single match is taken out and another player of the same
    // name keeps a row.
    EXPECT_EQ(WuxNotifications::PlayerSlotsString({"Bo", "Ada", "Ada"}).size(), 2U);
    // Without a screen name the user name stands for the player.
    app::Prefs::Get().RememberedScreenname.Set("");
    app::Prefs::Get().RememberedUser.Set("ada.k");
    // Now "ada.k" is left out from the middle, and "Ada" is a name like any other.
    EXPECT_THAT(WuxNotifications::PlayerSlotsString({"Bo", "ada.k", "Ada"}),
                ::testing::ElementsAre(::testing::Field(&PlayerListData::playerName, "Bo"),
                                       ::testing::Field(&PlayerListData::playerName, "Ada")));
}

/// The live lobby with a test's notifications, and a game service that keeps the player in every game.
class LobbyNotificationsTest : public LobbyMenusTest {
protected:
    void SetUp() override {
        // Set before the base class starts the lobby. A request for a turn gets a 500, but it is
        // still recorded, which is enough for turnAsked.
        answerGames([](const ReceivedRequest& request) {
            return request.target.starts_with("/game/isplayerstillactiveingame") ? HttpAnswer{}
                                                                                 : HttpAnswer{.status = 500};
        });
        LobbyMenusTest::SetUp();
        FindOrThrow<net::Notifications>()->SetSource(source);
    }

    static bool shown() { return DialogRenderer::IsOpen<NotificationPopupDialog>(); }
    bool turnAsked(int game) const {
        return std::ranges::any_of(gameService.Requests(), [game](const ReceivedRequest& request) {
            return request.target.starts_with("/game/playturn?gameID=" + GuidText(game));
        });
    }
    /// Joins the host's game of three seats, and waits until the lobby says that the player is in.
    void joinRoomOf(int game, const std::string& host) {
        Tap(joinOf(game));
        // The host's account id is the game's number less 5, matching the lobby lists of the test:
        // game 7 has Bo as 2, game 8 has Cy as 3. Game 6 would give the host the player's own id
        // 1. Two of three seats are taken, so the room is not full.
        push({LobbyFrames::Joined(LobbyFrames::Game(game, 3, {{game - 5, host}, {1, "Ada"}}), 1, "Ada")},
             [] { return DialogRenderer::IsOpen<WaitingForPlayersDialog>() && room().Players().size() == 2; });
        Settle();
    }

    std::shared_ptr<ListedNotifications> source = std::make_shared<ListedNotifications>();
};

TEST_F(LobbyNotificationsTest, TheWaitingRoomOfAGameTakesItsNewsAndStartsItsTurnWhileOtherGamesStillPopUp) {
    openLobby({LobbyFrames::Game(7, 3, {{2, "Bo"}}), LobbyFrames::Game(8, 3, {{3, "Cy"}})});
    joinRoomOf(7, "Bo");
    source->Add(1, matchFound(7, {"Bo"}));
    // The room must acknowledge the notice itself; otherwise it would stay listed and pop up
    // later.
    ASSERT_TRUE(lobbyUntil([&] { return source->WasAcknowledged(1); }));
    EXPECT_FALSE(shown()) << "the room took the found match";
    EXPECT_TRUE(lobbyUntil([&] { return turnAsked(7); }));

    Tap("Back");
    // The room has to be left before another game can be joined from the list.
    ASSERT_TRUE(lobbyUntil([] { return DialogRenderer::IsOpen<RankedGameSelect>(); }));
    Settle();
    joinRoomOf(8, "Cy");
    // This time the turn comes without a found match before it, and the room must take that too.
    source->Add(2, turnReady(8, 2, {"Cy"}));
    ASSERT_TRUE(lobbyUntil([&] { return source->WasAcknowledged(2); }));
    EXPECT_FALSE(shown()) << "the room took its turn";
    EXPECT_TRUE(lobbyUntil([&] { return turnAsked(8); }));

    // The room's game is not every game.
    source->Add(3, turnReady(9, 2, {"Di"}));
    // Neither game 9 nor game 6 is the room's, so both notices queue for the pop-up in the order
    // they were added.
    source->Add(4, matchFound(6, {"Ed"}));
    ASSERT_TRUE(lobbyUntil([] { return shown(); }));
    EXPECT_FALSE(source->WasAcknowledged(3));
    FindOrThrow<WuxNotifications>()->AcknowledgeNotification();
    ASSERT_TRUE(lobbyUntil([&] {
        return source->WasAcknowledged(3) && shown() && popup().title->text == core::L::LT("playonline.matchFound");
    }));
    // Acknowledging a notice in the pop-up is not going to the game, so no turn is asked for.
    EXPECT_FALSE(turnAsked(9));
    EXPECT_FALSE(turnAsked(6));
    Logged::Take("");
}

}  // namespace
}  // namespace kvr::testing
