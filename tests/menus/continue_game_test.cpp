/*
 * Drives the shipped menus against a local game server and lobby, to check the list of online
 * games in progress, the ways into and out of it, the counts on its menu entry, and the prompt to
 * continue or restart a saved game. A test sets a JSON listing with setGames; the server's handler
 * answers the menus from it, and the test steps the engine until the screen or the number of
 * requests shows the effect. The handler runs beside the test, so the state they share is locked
 * or atomic. The prompt and the sorting of records need no server.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "app/preferences/prefs.h"
#include "app/saves/save_meta_data_provider.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/controls/selectable.h"
#include "engine/time/time.h"
#include "input/contexts/create_input_context.h"
#include "menus/account/login_form.h"
#include "menus/continue/continue_game_menu.h"
#include "menus/continue/continue_or_restart.h"
#include "menus/continue/player_list.h"
#include "menus/lobby/game_lobby.h"
#include "menus/lobby/ranked_game_select.h"
#include "menus/main/game_select_menu.h"
#include "menus/widgets/confirm_or_cancel_dialog.h"
#include "net/account/account_provider.h"
#include "net/records/serialized_game_state.h"
#include "net/session/session_provider.h"
#include "online/lobby/lobby_session_provider.h"
#include "online/platform/platform_provider.h"
#include "support/engine/http_server.h"
#include "support/engine/tap_targets.h"
#include "support/menus/menus_test.h"
#include "support/net/session_test.h"
#include "support/online/platform_test.h"
#include "support/online/test_lobby.h"
#include "ui/dialogs/confirm_dialog.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using core::Finder::FindOrThrow;
using ::testing::ElementsAre;
using ui::DialogRenderer;

// The hand clock starts at this value, so a lastMove given as Now - 4 * Day is four days old to
// the menus, whatever the machine's own clock says.
constexpr std::int64_t Now = 1'700'000'000'000;
// In milliseconds: 24 x 60 x 60 x 1000.
constexpr std::int64_t Day = 86'400'000;
constexpr const char* Robot = "00000000-0000-0000-0000-000000000000";

/// A game of the listing, seated Ada (#1), Bo (#2) and a computer player, waiting on `active`.
std::string game(int id, const std::string& active, std::int64_t lastMove) {
    // The whole text goes through WithGuids, so # followed by id 3 becomes the GUID of
    // GuidText(3), which the tests compare with. The active argument comes in as an ID already
    // replaced, or as null for a game that is over.
    return WithGuids(R"({"gameID":#)" + std::to_string(id) + R"(,"names":[{"accountID":#1,"username":"Ada"},)" +
                     R"({"accountID":#2,"username":"Bo"},{"accountID":")" + Robot +
                     R"(","username":"ai.name.hard"}],"activePlayer":)" + active +
                     ",\"lastMove\":" + std::to_string(lastMove) + "}");
}

std::string listing(const std::vector<std::string>& games) {
    std::string list;
    // The comma goes before every entry except the first; with no games the result is [], the same
    // as the server's starting answer.
    for (const std::string& each : games) list += (list.empty() ? "" : ",") + each;
    return "[" + list + "]";
}

class ContinueGameTest : public MenusTest {
protected:
    void SetUp() override {
        // The clock is set before the launch, so that the menus start with the test's time. The
        // server and the lobby are members and exist by now, which is why their addresses can go
        // into the launch settings.
        Time::UseHandClock(Now);
        LaunchShippedMenus("GameURL = " + server.Url() + "\nLobbyURL = " + lobby.Url(), lobby.Trusted());
    }

    /// The token, the account and the lobby session of a sign-in.
    void signIn() {
        online::PlatformProvider::SetToken(AdaToken());
        net::AccountProvider::Find()->Initialize({.Username = "ada", .AccountID = core::AccountID(GuidText(1))});
        const auto session = FindOrThrow<online::LobbySessionProvider>();
        session->InitializeWithClient("plon");
        // The session becomes ready only while the test waits for the lobby's reply. A failed
        // assertion leaves signIn() alone, not the test that called it.
        ASSERT_TRUE(WaitFor([&] { return session->Initialized(); }));
        Step();
    }

    // Lets go of handlers still looping on a stall flag. A test that ends early on a failed
    // assertion would otherwise leave them looping while the server is being destroyed.
    void TearDown() override {
        stallTurns = false;
        stallGames = false;
    }

    // Takes effect with the next answer to /getgames; a list already on screen stays until the
    // menus ask again. The lock is needed because the server's handler reads the list from another
    // thread.
    void setGames(std::string body) {
        const std::lock_guard lock(mutex);
        games = std::move(body);
    }

    /// Through the multiplayer menu and the sign-in form, which a signed-in player passes.
    void open() {
        if (!online::PlatformProvider::Token()) signIn();
        // Counted before the taps, so that the wait below ends with this opening's own request
        // even when a test opens the menu twice. Tests read MenuItems() straight after open() and
        // rely on that wait and on Settle.
        const int checks = requests("/checkforreconnectablelivegame");
        if (!DialogRenderer::IsOpen<MultiplayerGameSelect>()) Tap("Multiplayer");
        Tap("ContinueOnline");
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ContinueGameMenu>(); }));
        ASSERT_TRUE(WaitFor([&] { return requests("/checkforreconnectablelivegame") == checks + 1; }));
        Settle();
    }

    int requests(const std::string& path) const {
        int count = 0;
        // Matches by prefix, so the query does not matter. A request counts on arrival, even while
        // its answer is stalled, and whoever sent it: /getgames also comes from the badge and the
        // menu entry.
        for (const ReceivedRequest& request : server.Requests()) count += request.target.starts_with(path);
        return count;
    }

    ReceivedRequest first(const std::string& path) const {
        for (const ReceivedRequest& request : server.Requests()) {
            if (request.target.starts_with(path)) return request;
        }
        // With no match an empty request comes back, so a comparison of its target fails in the
        // test and nothing is read that is not there.
        return {};
    }
    ReceivedRequest last(const std::string& path) const {
        ReceivedRequest found;
        for (const ReceivedRequest& request : server.Requests()) {
            if (request.target.starts_with(path)) found = request;
        }
        return found;
    }

    static ContinueGameMenu& menu() { return *FindOrThrow<ContinueGameMenu>(); }
    /// The multiplayer menu's entry to the games in progress.
    static SceneObject& continueEntry() {
        return *FindOrThrow<MultiplayerGameSelect>()->GetComponent<ContinueGameVisibility>()->continueButton;
    }
    /// Taps the control of this name in one entry of the list, where it lies.
    void tapIn(const Ref<ContinueGameMenuItem>& item, std::string_view name) {
        for (const auto& control : item->sceneObject().GetComponentsInChildren<Selectable>()) {
            // Several entries carry controls of the same name, such as Dismiss, so the search
            // stays within this item and skips controls that cannot be used. The failure at the
            // end is reached only when none fits.
            if (control->Name() != name || !control->IsUsable()) continue;
            const auto point = TapPointOf(*control);
            ASSERT_TRUE(point) << name << " is covered";
            user.Click(*point);
            Settle();
            return;
        }
        FAIL() << "No " << name << " in the entry";
    }
    /// The names in the entry, as they stand in its list.
    static std::vector<std::string> names(const ContinueGameMenuItem& item) {
        std::vector<std::string> shown;
        for (const auto& child : item.playerListRenderer->container->Children()) {
            // Children without the view and rows that are switched off are left out, so a row kept
            // from a longer list would not appear among the names.
            const auto view = child->GetComponent<PlayerListRendererView>();
            if (view && child->sceneObject().ActiveSelf()) shown.push_back(view->label->text);
        }
        return shown;
    }

    /// Registers and lists no open games, so that the open games' spinner goes at once.
    TestLobby lobby{[](const std::string& frame, int connection) -> TestLobby::Reply {
        if (frame.starts_with(R"({"name":"GetLobbyGames")"))
            return {{R"({"name":"LobbyGameList","value":{"games":[]}})"}};
        return TestLobby::Registers(frame, connection);
    }};
    // Guards the games text, which the test writes and the handler reads.
    std::mutex mutex;
    std::string games = "[]";
    std::atomic<int> resignStatus = 200;
    std::atomic<bool> stallTurns = false;
    std::atomic<bool> stallGames = false;
    // Raised when a list is answered, whereas requests() counts on arrival. With stallGames on,
    // the two differ by the requests being held.
    std::atomic<int> listsAnswered = 0;
    // Declared last, so it is destroyed first, while the mutex, the list and the flags that its
    // handler uses still exist. It also takes its certificate from the lobby, which must be
    // constructed before it.
    HttpServer server{[this](const ReceivedRequest& request) {
                          // The stall is waited out before the lock is taken, so setGames can
                          // still run meanwhile, and the answer holds the list as it stands at the
                          // release.
                          while (request.target.starts_with("/getgames") && stallGames) {
                              std::this_thread::sleep_for(std::chrono::milliseconds(2));
                          }
                          if (request.target.starts_with("/getgames")) {
                              const std::lock_guard lock(mutex);
                              ++listsAnswered;
                              return HttpAnswer{.body = games};
                          }
                          if (request.target.starts_with("/resignfromgame")) return HttpAnswer{.status = resignStatus};
                          // A turn that is asked for stays unanswered until the test lets it fail.
                          while (request.target.starts_with("/playturn") && stallTurns) {
                              std::this_thread::sleep_for(std::chrono::milliseconds(2));
                          }
                          // Other paths end here: the reconnect check, whose answer does not
                          // matter to these tests, and a released turn, for which the 404 is the
                          // failure that the play test needs.
                          return HttpAnswer{.status = 404};
                      },
                      ServerTls{.identity = lobby.Authority().Issue()}};
};

TEST_F(ContinueGameTest, TheListPutsMyTurnFirstAndShowsWhoseTurnItIsHowLongItWaitedAndWho) {
    // Three ages for a timer that fills in three days. Game 3 has waited 4 days and is capped at
    // 1; game 4 gives 1.5 / 3 = 0.5; game 5 has a last move one day in the future and is held at
    // 0. Being at my turn lifts game 5 from last to first.
    setGames(listing({game(3, WithGuids("#2"), Now - 4 * Day), game(4, "null", Now - 3 * Day / 2),
                      game(5, WithGuids("#1"), Now + Day)}));
    open();
    ASSERT_EQ(menu().MenuItems().size(), 3);
    EXPECT_FALSE(FindOrThrow<ContinueGameMenu>()->noActiveGames->ActiveSelf());
    const ContinueGameMenuItem& mine = *menu().MenuItems()[0];
    EXPECT_EQ(mine.GameID()->ToString(), GuidText(5));
    EXPECT_EQ(mine.GetGameStatus(), ContinueGameMenuItem::MyTurn);
    EXPECT_EQ(mine.timerProgress->GetFloat("Progress"), 0);
    EXPECT_EQ(mine.timerLabel->text, core::L::LT("turn.indicator", "Ada"));
    EXPECT_FALSE(mine.animator->GetBool("Disabled"));
    // Only the player at turn gets the current-turn style. The computer player's name arrives as a
    // key and is shown translated here.
    EXPECT_THAT(names(mine), ElementsAre("<style=currentturnplayer>Ada</style>", "Bo",
                                         "<style=ai>" + core::L::LT("ai.name.hard") + "</style>"));

    // The rest keep the server's order.
    const ContinueGameMenuItem& waiting = *menu().MenuItems()[1];
    EXPECT_EQ(waiting.GetGameStatus(), ContinueGameMenuItem::Waiting);
    EXPECT_EQ(waiting.timerProgress->GetFloat("Progress"), 1);
    EXPECT_TRUE(waiting.animator->GetBool("Disabled"));
    EXPECT_THAT(names(waiting)[1], "<style=currentturnplayer>Bo</style>");
    const ContinueGameMenuItem& over = *menu().MenuItems()[2];
    EXPECT_EQ(over.GetGameStatus(), ContinueGameMenuItem::GameOver);
    EXPECT_EQ(over.animator->GetInteger("GameStatus"), 2);
    EXPECT_EQ(over.timerLabel->text, core::L::LT("turn.indicator", ""));
    EXPECT_NEAR(over.timerProgress->GetFloat("Progress"), 0.5F, 0.001F) << "half of three days";
    EXPECT_THAT(names(over), ElementsAre("<style=disabledplayer>Ada</style>", "<style=disabledplayer>Bo</style>",
                                         "<style=disabledplayer>ai.name.hard</style>"));
    EXPECT_TRUE(mine.playerListRenderer->Renderers()[0]->divider);
    // Given another list, an entry shows that list alone, in its order.
    mine.playerListRenderer->Init({{.playerName = "Cy"}, {.playerName = "Di"}});
    Settle();
    EXPECT_THAT(names(mine), ElementsAre("Cy", "Di"));

    // A finished game's play button leads to its results, and asks for no turn.
    menu().MenuItems()[2]->StartGame();
    StepFor(0.5F);
    EXPECT_FALSE(menu().connecting());
    EXPECT_EQ(requests("/playturn"), 0);

    EXPECT_EQ(first("/getgames").target, "/getgames?client=plon");
    const ReceivedRequest check = first("/checkforreconnectablelivegame");
    EXPECT_EQ(check.target, "/checkforreconnectablelivegame?client=plon");
    EXPECT_EQ(check.headers.Find("kvr_platform_token"), online::PlatformProvider::TokenString());

    // Refreshing rebuilds the list from the server's new answer.
    setGames("[]");
    Tap("Refresh");
    ASSERT_TRUE(StepUntil([] { return menu().MenuItems().empty() && menu().noActiveGames->ActiveSelf(); }));
}

TEST_F(ContinueGameTest, TheGamesInProgressAreTheLobbysTabOfActiveGamesAndLeadOnToItsOpenGames) {
    setGames(listing({game(3, WithGuids("#2"), Now)}));
    // Hides the fixture's test lobby of the same name: from here on, lobby is the menu screen that
    // hosts the tabs.
    const auto lobby = FindOrThrow<GameLobby>();
    // Each tab here has input of its own, on while the tab shows.
    std::map<std::string, Ref<input::CreateExplicitInputContext>> inputs;
    for (LobbyScreenData& tab : lobby->screens) {
        tab.InputContext = inputs[tab.Name] = Add<input::CreateExplicitInputContext>();
        tab.InputContext->SetEnabled(false);
    }
    open();
    EXPECT_TRUE(lobby->Visible());
    ASSERT_TRUE(lobby->CurrentView());
    EXPECT_EQ(lobby->CurrentView()->Name, GameLobby::ActiveGameScreen);
    EXPECT_TRUE(lobby->CurrentView()->Toggle->IsOn());
    EXPECT_TRUE(inputs[GameLobby::ActiveGameScreen]->Enabled());
    EXPECT_FALSE(inputs[GameLobby::LiveGameScreen]->Enabled());
    // Shown on another tab, the host puts away the one it showed.
    lobby->SetCurrentView(GameLobby::LiveGameScreen);
    Start(lobby->Show());
    Settle();
    EXPECT_FALSE(menu().Visible());
    EXPECT_FALSE(inputs[GameLobby::ActiveGameScreen]->Enabled());
    EXPECT_TRUE(inputs[GameLobby::LiveGameScreen]->Enabled());
    // Its tab brings it back, with its input, and asks for its list again.
    const int checks = requests("/checkforreconnectablelivegame");
    lobby->GotoScreen(GameLobby::ActiveGameScreen);
    ASSERT_TRUE(StepUntil([] { return menu().Visible(); }));
    // Waiting for one more request than before the tab was chosen shows that coming back asks the
    // server again; the old entries alone would not prove it.
    ASSERT_TRUE(WaitFor([&] { return requests("/checkforreconnectablelivegame") == checks + 1; }));
    ASSERT_TRUE(StepUntil([] { return !menu().connecting() && menu().MenuItems().size() == 1; }));
    EXPECT_TRUE(inputs[GameLobby::ActiveGameScreen]->Enabled());
    EXPECT_FALSE(inputs[GameLobby::LiveGameScreen]->Enabled());
    // These inputs hold no controls: the taps below go past them.
    for (LobbyScreenData& tab : lobby->screens) {
        tab.InputContext->SetEnabled(false);
        tab.InputContext = {};
    }
    Settle();

    // Back leaves the lobby with its tab, along the lobby's own way back: the tab showed it, so that is the main menu.
    Tap("Back");
    ASSERT_TRUE(StepUntil([&] { return !lobby->Visible() && !menu().Visible(); }));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));

    // So does the back key, unless the lobby holds it.
    open();
    EXPECT_EQ(menu().MenuItems().size(), 1U) << "each showing rebuilds the list";
    // With canBack false the press of Escape must change nothing; the same press leaves once it is
    // true.
    lobby->canBack = false;
    user.Press(KeyCode::Escape);
    Settle();
    EXPECT_TRUE(menu().Visible());
    lobby->canBack = true;
    user.Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([&] { return !lobby->Visible() && !menu().Visible(); }));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
}

// Walks each road from the main menu, leaves by button or key, and checks where that lands. Going
// on by FindGame makes Back return to the menu that led to the list, while the tab to the same
// open games keeps the lobby's own way back to the main menu. The roads run in one session, so a
// way back left over from one would show in the next.
TEST_F(ContinueGameTest, TheLobbysBackTakesItsOwnWayBackSaveFromTheOpenGamesReachedFromTheGamesInProgress) {
    setGames(listing({game(3, WithGuids("#2"), Now)}));
    signIn();
    const auto lobby = FindOrThrow<GameLobby>();
    const auto toMultiplayer = [this] { Tap("Multiplayer"); };
    const auto toGamesInProgress = [this] {
        Tap("ContinueOnline");
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ContinueGameMenu>(); }));
    };
    const auto toOpenGames = [this] {
        Tap("Lobby");
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<RankedGameSelect>(); }));
    };
    const auto fromMainToGamesInProgress = [this] {
        FindOrThrow<GameSelectMenu>()->ContinueGame();
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ContinueGameMenu>(); }));
    };
    const auto onToOpenGames = [this] {
        Tap("FindGame");
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<RankedGameSelect>(); }));
    };
    // A tab's show makes it the current view, and the lobby puts the other tab away.
    const auto byTab = [this, lobby](const char* toggle, const char* tab) {
        // The returned step runs after byTab itself has returned, so it must copy its two
        // arguments rather than refer to them.
        return [this, lobby, toggle, tab] {
            Tap(toggle);
            ASSERT_TRUE(StepUntil([&] { return lobby->CurrentView()->Name == tab; }));
            // The outgoing screen may still show when the current view changes, so wait until
            // exactly one screen is visible and it is the current one.
            ASSERT_TRUE(StepUntil([&] {
                return std::ranges::count_if(lobby->screens,
                                             [](const LobbyScreenData& each) { return each.Screen->Visible(); }) == 1 &&
                       lobby->CurrentView()->Screen->Visible();
            }));
        };
    };
    const auto mainMenu = [] { return DialogRenderer::IsOpen<GameSelectMenu>(); };
    const auto multiplayer = [] { return DialogRenderer::IsOpen<MultiplayerGameSelect>(); };
    // The steps lead on from the main menu, byKey chooses Escape over the Back button, and landsOn
    // tells whether the expected menu is open.
    struct Road {
        const char* name;
        std::vector<std::function<void()>> steps;
        bool byKey;
        std::function<bool()> landsOn;
    };
    const std::vector<Road> roads = {
        {"multiplayer, open games", {toMultiplayer, toOpenGames}, false, mainMenu},
        {"multiplayer, games in progress", {toMultiplayer, toGamesInProgress}, false, mainMenu},
        {"multiplayer, games in progress by key", {toMultiplayer, toGamesInProgress}, true, mainMenu},
        // What the players asked for: back to the menu that led to the games in progress, past the sign-in form.
        {"multiplayer, games in progress, open games",
         {toMultiplayer, toGamesInProgress, onToOpenGames},
         false,
         multiplayer},
        {"multiplayer, games in progress, open games by key",
         {toMultiplayer, toGamesInProgress, onToOpenGames},
         true,
         multiplayer},
        {"main menu, games in progress, open games", {fromMainToGamesInProgress, onToOpenGames}, false, mainMenu},
        // The tabs of one lobby share its way back, which only the open games reached from the games in progress
        // leave for that menu.
        {"multiplayer, games in progress, tab of open games",
         {toMultiplayer, toGamesInProgress, byTab("LiveTab", GameLobby::LiveGameScreen)},
         false,
         mainMenu},
        {"multiplayer, games in progress, open games, tab of games in progress",
         {toMultiplayer, toGamesInProgress, onToOpenGames, byTab("ActiveTab", GameLobby::ActiveGameScreen)},
         false,
         mainMenu},
        {"multiplayer, open games again", {toMultiplayer, toOpenGames}, true, mainMenu},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(StepUntil(mainMenu));
        Settle();
        for (const auto& step : road.steps) {
            step();
            // A failed ASSERT inside a step returns only from that lambda, so the test must stop
            // itself here.
            if (HasFatalFailure()) return;
            Settle();
            // A tab shows on its lobby, whose toggles say which.
            EXPECT_EQ(lobby->Visible(), menu().Visible() || DialogRenderer::IsOpen<RankedGameSelect>());
            for (const LobbyScreenData& tab : lobby->screens) {
                if (lobby->Visible()) EXPECT_EQ(tab.Toggle->IsOn(), tab.Name == lobby->CurrentView()->Name) << tab.Name;
            }
        }
        if (road.byKey) {
            user.Press(KeyCode::Escape);
        } else {
            Tap("Back");
        }
        ASSERT_TRUE(StepUntil(road.landsOn));
        Settle();
        // Asked again after Settle, so a menu that opens only for a moment on the way does not
        // pass.
        EXPECT_TRUE(road.landsOn());
        EXPECT_FALSE(lobby->Visible());
        EXPECT_FALSE(menu().Visible());
        EXPECT_FALSE(DialogRenderer::IsOpen<RankedGameSelect>());
        EXPECT_FALSE(DialogRenderer::IsOpen<LoginForm>());
        // Each road starts at the main menu.
        if (multiplayer()) Tap("Back");
    }
}

TEST_F(ContinueGameTest, ResigningAsksFirstAndAFailureKeepsTheGameWhileAFinishedGameGoesWithoutAsking) {
    setGames(listing({game(3, WithGuids("#2"), Now), game(4, "null", Now)}));
    open();
    ASSERT_EQ(menu().MenuItems().size(), 2);
    // Kept to show at the end, by identity, that this entry survives the other's removal and is
    // not built anew.
    const auto waiting = menu().MenuItems()[0];
    Tap("Dismiss");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ConfirmOrCancelDialog>(); }));
    EXPECT_EQ(FindOrThrow<ConfirmOrCancelDialog>()->message->text, core::L::LT("playonline.confirmresign"));
    user.Press(KeyCode::Escape);
    Settle();
    StepFor(0.5F);
    EXPECT_EQ(requests("/resignfromgame"), 0);
    EXPECT_EQ(menu().MenuItems().size(), 2);

    // The 500 makes the confirmed resignation fail: the error dialog opens and both entries stay,
    // since an entry may go only once the server has accepted.
    resignStatus = 500;
    Tap({"Dismiss", "Confirm"});
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }));
    EXPECT_EQ(FindOrThrow<ui::ErrorDialog>()->message->text, core::L::LT("dialogmessages.continuegame.failure"));
    EXPECT_EQ(menu().MenuItems().size(), 2);
    const ReceivedRequest resign = first("/resignfromgame");
    EXPECT_EQ(resign.method, "GET");
    EXPECT_EQ(resign.target, "/resignfromgame?gameID=" + GuidText(3) + "&client=plon");
    EXPECT_EQ(resign.headers.Find("kvr_platform_token"), online::PlatformProvider::TokenString());
    Tap("Confirm");

    resignStatus = 200;
    // The server's listing still holds game 4, so the drop to one entry comes from the accepted
    // request itself and not from a fresh list.
    menu().MenuItems()[1]->DismissGame();
    ASSERT_TRUE(StepUntil([] { return menu().MenuItems().size() == 1; }));
    EXPECT_FALSE(DialogRenderer::IsOpen<ConfirmOrCancelDialog>());
    // The last request is read, because the first one on record is the failed resignation from
    // game 3.
    EXPECT_EQ(last("/resignfromgame").target, "/resignfromgame?gameID=" + GuidText(4) + "&client=plon");
    EXPECT_EQ(menu().MenuItems()[0], waiting);
    EXPECT_FALSE(menu().noActiveGames->ActiveSelf());
}

// Asked over the list, the question gives the back key back to the list once answered.
TEST_F(ContinueGameTest, OnceTheResignQuestionIsAnsweredTheBackKeyLeavesTheList) {
    setGames(listing({game(3, WithGuids("#2"), Now)}));
    open();
    Tap("Dismiss");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ConfirmOrCancelDialog>(); }));
    Tap("Cancel");
    Settle();
    ASSERT_TRUE(menu().Visible());
    user.Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
    Settle();
    EXPECT_FALSE(menu().Visible());
    EXPECT_FALSE(FindOrThrow<GameLobby>()->Visible());
}

TEST_F(ContinueGameTest, PlayAsksForOneTurnWhileItRunsAndAFailedTurnSaysNothing) {
    setGames(listing({game(5, WithGuids("#1"), Now)}));
    open();
    ASSERT_EQ(menu().MenuItems().size(), 1);
    // Holds the turn's request open, so that connecting() stays true while a second turn is tried.
    stallTurns = true;
    Tap("Play");
    ASSERT_TRUE(WaitFor([this] { return requests("/playturn") == 1; }));
    EXPECT_TRUE(menu().connecting());
    // Game 3 is asked for while game 5 is still connecting. The call must be dropped rather than
    // queued, so the count is checked now and again after the first turn has ended.
    menu().ReconnectTo(core::GameID::CreateID(GuidText(3)));
    StepFor(0.5F);
    EXPECT_EQ(requests("/playturn"), 1);
    EXPECT_EQ(last("/playturn").target, "/playturn?gameID=" + GuidText(5) + "&client=plon");

    stallTurns = false;
    ASSERT_TRUE(WaitFor([] { return !menu().connecting(); }));
    // The released handler answers 404, which ends the command as failed; unlike a failed
    // resignation, it opens no dialog and leaves the list showing.
    EXPECT_TRUE(menu().PlayCommand()->Status().Failed());
    StepFor(0.5F);
    EXPECT_EQ(requests("/playturn"), 1) << "the press while connecting asked for nothing";
    Settle();
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    EXPECT_TRUE(DialogRenderer::IsOpen<ContinueGameMenu>());

    // Once it has ended, the next turn may start; a turn-ready message names its game.
    menu().ReconnectTo(core::GameID::CreateID(GuidText(3)));
    ASSERT_TRUE(WaitFor([this] { return requests("/playturn") == 2; }));
    EXPECT_EQ(last("/playturn").target, "/playturn?gameID=" + GuidText(3) + "&client=plon");
    ASSERT_TRUE(WaitFor([] { return !menu().connecting(); }));
    net::PBMTurnReady turn;
    // Neither game 3 nor game 4 is in the listing: a turn is asked for by its ID alone.
    turn.GameID = core::GameID::CreateID(GuidText(4));
    menu().PlayPBMTurn(turn);
    ASSERT_TRUE(WaitFor([this] { return requests("/playturn") == 3; }));
    EXPECT_EQ(last("/playturn").target, "/playturn?gameID=" + GuidText(4) + "&client=plon");
}

TEST_F(ContinueGameTest, AMenuDestroyedWhileItsListIsOnTheWayStopsThere) {
    signIn();
    setGames(listing({game(5, WithGuids("#1"), Now)}));
    // The multiplayer menu's entry to the games asks for the list too once there is a token; its answer comes first,
    // so that the next request is the menu's.
    ASSERT_TRUE(WaitFor([this] { return listsAnswered == 1; }));
    stallGames = true;
    const Ref<ContinueGameMenu> shown = FindOrThrow<ContinueGameMenu>();
    // The handle outlives the menu, so the test can see the routine end after its menu is
    // destroyed.
    const RoutineHandle showing = Start(shown->Show());
    ASSERT_TRUE(WaitFor([this] { return requests("/getgames") == 2; }));
    Destroy(shown->sceneObject());
    // A frame passes after the destruction before the answer is released, so the answer finds the
    // menu gone.
    Step();
    stallGames = false;
    ASSERT_TRUE(WaitFor([&] { return showing->IsDone(); }));
    EXPECT_FALSE(shown);
    // Both lists were answered, so the missing reconnect check comes from the menu stopping and
    // not from an answer that never arrived.
    EXPECT_EQ(listsAnswered, 2);
    EXPECT_EQ(requests("/checkforreconnectablelivegame"), 0);
}

TEST_F(ContinueGameTest, TheBadgeCountsTheGamesAtMyTurnOnceThereIsATokenAndHidesWithout) {
    setGames(listing({game(3, WithGuids("#2"), Now), game(4, WithGuids("#1"), Now), game(5, WithGuids("#1"), Now)}));
    online::PlatformProvider::ClearToken();
    Tap("Multiplayer");
    StepFor(1);
    EXPECT_FALSE(ContinueGamesBadge::BadgeUpdated());
    EXPECT_EQ(requests("/getgames"), 0);
    // The entry that holds the badge may be inactive while there is no token, hence the search
    // through inactive objects as well.
    const auto badge = FindOrThrow<MultiplayerGameSelect>()->sceneObject().GetComponentInChildren<ContinueGamesBadge>(
        Inactive::Include);
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->ShowContinueAnimator->GetBool("Visible"));

    online::PlatformProvider::SetToken(AdaToken());
    net::AccountProvider::Find()->Initialize({.Username = "ada", .AccountID = core::AccountID(GuidText(1))});
    ASSERT_TRUE(WaitFor([] { return ContinueGamesBadge::BadgeUpdated(); }));
    // One more frame lets the badge show the new counts before its label and animator are read.
    Step();
    // Games 4 and 5 wait on account 1 and game 3 does not, which gives 2 of 3.
    EXPECT_EQ(ContinueGamesBadge::MyGames(), 2);
    EXPECT_EQ(ContinueGamesBadge::TotalGames(), 3);
    EXPECT_EQ(badge->ContinueCount->text, "2");
    EXPECT_TRUE(badge->ShowContinueAnimator->GetBool("Visible"));

    // Every five seconds it asks again.
    setGames(listing({game(3, WithGuids("#2"), Now)}));
    StepFor(ContinueGamesBadge::RefreshSeconds);
    ASSERT_TRUE(WaitFor([] { return ContinueGamesBadge::MyGames() == 0; }));
    Step();
    // Updated with a count of 0 is a state of its own: the badge has an answer, and hides because
    // no game is at my turn.
    EXPECT_TRUE(ContinueGamesBadge::BadgeUpdated());
    EXPECT_FALSE(badge->ShowContinueAnimator->GetBool("Visible"));

    // Without a token the badge forgets its counts and hides.
    setGames(listing({game(4, WithGuids("#1"), Now)}));
    StepFor(ContinueGamesBadge::RefreshSeconds);
    ASSERT_TRUE(WaitFor([] { return ContinueGamesBadge::MyGames() == 1; }));
    Step();
    // The badge must be seen showing first; otherwise its being hidden after the token is cleared
    // would prove nothing.
    EXPECT_TRUE(badge->ShowContinueAnimator->GetBool("Visible"));
    online::PlatformProvider::ClearToken();
    StepFor(ContinueGamesBadge::RefreshSeconds + 1);
    EXPECT_FALSE(ContinueGamesBadge::BadgeUpdated());
    EXPECT_EQ(ContinueGamesBadge::MyGames(), 0);
    EXPECT_FALSE(badge->ShowContinueAnimator->GetBool("Visible"));
}

TEST_F(ContinueGameTest, AnyTokenLetsTheBadgeAndTheContinueEntryAskTheServerEvenOneWithoutItsSignature) {
    setGames(listing({game(3, WithGuids("#1"), Now), game(4, WithGuids("#2"), Now)}));
    auto unsigned_ = std::make_shared<core::PlatformToken>(*AdaToken());
    unsigned_->Signature.reset();
    online::PlatformProvider::SetToken(unsigned_);
    net::AccountProvider::Find()->Initialize({.Username = "ada", .AccountID = core::AccountID(GuidText(1))});
    Tap("Multiplayer");
    ASSERT_TRUE(StepUntil([] { return continueEntry().ActiveSelf(); }, 10));
    // The entry also records the answer, which the next start can show before the server has
    // replied.
    EXPECT_TRUE(app::Prefs::Get().LastLoginHadGamesToContinue.Get());
    // The entry's badge counts them.
    ASSERT_TRUE(StepUntil([] { return ContinueGamesBadge::BadgeUpdated(); }, 10));
    EXPECT_EQ(ContinueGamesBadge::MyGames(), 1);
    EXPECT_EQ(ContinueGamesBadge::TotalGames(), 2);
}

TEST_F(ContinueGameTest, TheContinueButtonShowsTheLastAnswerUntilTheAccountIsReadyAndThenTheServers) {
    // Only this button asks the server here.
    DestroyImmediate(FindOrThrow<MultiplayerGameSelect>()->GetComponent<ContinueGameVisibility>());
    const auto root = Build(R"({"children": [{"name": "Continue"}], "ContinueGameVisibility":
                                {"continueButton": "Continue", "client": "plon", "recheckTime": 2}})");
    SceneObject& button = root->transform().Find("Continue")->sceneObject();
    auto& hadGames = app::Prefs::Get().LastLoginHadGamesToContinue;
    Step();
    EXPECT_FALSE(button.ActiveSelf());

    // Known from the last start while the account is still coming.
    hadGames.Set(true);
    // The token is there but the account is not: the stored answer is shown and no request goes
    // out.
    online::PlatformProvider::SetToken(AdaToken());
    // Switching the object off and on makes the component begin anew, now with the stored value
    // true.
    root->SetActive(false);
    root->SetActive(true);
    StepFor(1);
    EXPECT_TRUE(button.ActiveSelf());
    EXPECT_EQ(requests("/getgames"), 0);

    // With the account ready the server is asked; its listing is still [], so the button goes and
    // the stored value is overwritten with false.
    net::AccountProvider::Find()->Initialize({.Username = "ada", .AccountID = core::AccountID(GuidText(1))});
    ASSERT_TRUE(WaitFor([&] { return !button.ActiveSelf(); }));
    EXPECT_FALSE(hadGames.Get());

    setGames(listing({game(3, WithGuids("#2"), Now)}));
    StepFor(2);
    ASSERT_TRUE(WaitFor([&] { return button.ActiveSelf(); }));
    EXPECT_TRUE(hadGames.Get());

    // With the account ready, the last answer stands while the server is asked again.
    stallGames = true;
    // The stored value is set against the listing, which still has a game: the button stays hidden
    // while the answer is held and shows after the release.
    hadGames.Set(false);
    root->SetActive(false);
    root->SetActive(true);
    StepFor(0.5F);
    EXPECT_FALSE(button.ActiveSelf());
    stallGames = false;
    ASSERT_TRUE(WaitFor([&] { return button.ActiveSelf(); }));

    // Once it is gone, nothing asks for it.
    Destroy(root);
    Step();
    const int asked = requests("/getgames");
    // Long enough for two rechecks at the recheckTime of 2 given above.
    StepFor(5);
    EXPECT_EQ(requests("/getgames"), asked);
}

TEST_F(ContinueGameTest, TheMultiplayerMenusContinueEntryShowsOnlyWhileTheAccountHasGamesToContinue) {
    signIn();
    Tap("Multiplayer");
    ASSERT_TRUE(WaitFor([&] { return listsAnswered >= 1; }));
    // The count of answered lists rises on the server's side; these frames give the app time to
    // read the answer.
    Step(2);
    EXPECT_FALSE(continueEntry().ActiveSelf());
    EXPECT_FALSE(TapPointOf("ContinueOnline"));

    setGames(listing({game(3, WithGuids("#2"), Now)}));
    // The next look comes a refresh after the badge read the first answer, which the server counts before the app
    // has read it: engine time may run far past that meanwhile.
    ASSERT_TRUE(StepUntil([] { return TapPointOf("ContinueOnline").has_value(); }, 10));
    EXPECT_TRUE(app::Prefs::Get().LastLoginHadGamesToContinue.Get());
    Tap("ContinueOnline");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ContinueGameMenu>(); }));

    // Once the last game is gone the entry goes with its next look.
    setGames("[]");
    Tap("Back");
    ASSERT_TRUE(StepUntil([] { return !menu().Visible(); }));
    if (!DialogRenderer::IsOpen<MultiplayerGameSelect>()) Tap("Multiplayer");
    StepFor(5);
    ASSERT_TRUE(WaitFor([] { return !continueEntry().ActiveSelf(); }));
    EXPECT_FALSE(app::Prefs::Get().LastLoginHadGamesToContinue.Get());
}

TEST_F(ContinueGameTest, ADismissedGameRecountsTheContinueEntrysBadgeAtOnce) {
    setGames(listing({game(3, WithGuids("#1"), Now), game(4, "null", Now)}));
    signIn();
    Tap("Multiplayer");
    ASSERT_TRUE(WaitFor([] { return ContinueGamesBadge::TotalGames() == 2; }));
    // The list over the menu, as the results screens come back to it, while the entry's badge still shows.
    Start(menu().Show());
    ASSERT_TRUE(WaitFor([] { return menu().Visible() && menu().MenuItems().size() == 2; }));
    Settle();

    // Set before the tap, so that the recount which follows the dismissal already finds one game.
    setGames(listing({game(3, WithGuids("#1"), Now)}));
    // The elapsed time tells a recount caused by the dismissal from one that the badge's regular
    // round would make anyway.
    const float dismissed = Time::Unscaled();
    // Entry 1 is game 4, which is over and so goes without a question; game 3, at my turn, stands
    // first.
    tapIn(menu().MenuItems()[1], "Dismiss");
    ASSERT_TRUE(WaitFor([] { return menu().MenuItems().size() == 1; }));
    ASSERT_TRUE(WaitFor([] { return ContinueGamesBadge::TotalGames() == 1; }));
    EXPECT_LT(Time::Unscaled() - dismissed, ContinueGamesBadge::RefreshSeconds) << "not the badge's own round";
}

/// Keeps the saved games handed on to be continued, in place of an edition that would play them.
class RecordedLoader final : public Component, public IOfflineGameLoader {
public:
    void LoadOfflineGame(const app::SaveMetaData& metaData, const std::optional<app::SaveData>& game) override {
        // Keeps the turn number in place of the game; nullopt means that the record was handed on
        // without a game.
        loaded.emplace_back(metaData.gameID, game ? std::optional(game->turnNumber) : std::nullopt);
    }
    std::vector<std::pair<core::GameID, std::optional<int>>> loaded;
};

class ContinueOrRestartTest : public MenusTest {
protected:
    void SetUp() override {
        LaunchShippedMenus();
        // Found before the main menu, whose own loader leaves the game to an edition.
        loader = Add<RecordedLoader>();
        loader->transform().SetSiblingIndex(0);
        // Drops lookups kept since the launch, or a loader found earlier could still be used in
        // place of this one.
        core::Finder::ClearCache();
    }

    static Ref<app::SaveMetaDataProvider> saves() { return FindOrThrow<app::SaveMetaDataProvider>(); }

    /// The record of a saved game at turn 4; with `written`, the game itself is saved too.
    app::SaveMetaData save(bool written) {
        // A new ID on each call, so that what one case leaves behind cannot be taken for the next
        // one's save.
        const core::GameID id = core::GameID::New();
        const auto account = core::AccountID::New();
        const auto game = std::make_shared<app::SaveData>(
            id, std::make_shared<net::SerializedGameState>(), account, std::vector{account}, 4, 5,
            std::vector<app::PlayerInfoSaveData>{{account, "Ann", true, 0}}, "Default", "Solo");
        if (written) {
            EXPECT_TRUE(RunToEnd(saves()->SaveGame(game, {})));
        } else {
            // A record with no game behind it stands for a save that no longer loads: it can be
            // looked up, but there is nothing to read.
            app::SaveMetaData record;
            record.gameID = id;
            record.scenarioKey = "Default";
            record.matchType = "Solo";
            saves()->UpdateData(record);
        }
        // Here value() throws if no record was stored, so a broken setup ends the test at once.
        return saves()->GetSaveForGame(id).value();
    }

    Ref<RecordedLoader> loader;
};

TEST_F(ContinueOrRestartTest, ContinuingHandsTheGameOnAndStartingOverDeletesItFirstEvenWhenItNoLongerLoads) {
    // For each case, handedOn is the turn number that the loader must receive, and started tells
    // whether the new-game callback must run.
    struct Case {
        bool written;
        const char* answer;
        std::optional<int> handedOn;
        bool started;
        /// Whether the record stays; a game that no longer loads loses its record in the reading.
        std::optional<bool> kept;
    };
    // Both answers are tried with a game that loads and with one that does not. Continuing hands
    // over turn 4 or no game at all; starting over never reaches the loader and removes the record
    // in both cases.
    const Case cases[] = {
        {true, "Continue", 4, false, true},
        {false, "Continue", std::nullopt, false, std::nullopt},
        {true, "StartOver", std::nullopt, true, false},
        {false, "StartOver", std::nullopt, true, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.answer) + (each.written ? " a game that loads" : " a game that no longer loads"));
        loader->loaded.clear();
        const app::SaveMetaData record = save(each.written);
        int started = 0;
        // Starts as true, so that a callback that never runs fails the check below as well. The
        // callback looks the record up itself, which shows that the deletion came first.
        bool keptWhenStarted = true;
        const auto prompt = std::make_shared<PromptContinueOrRestart>(record, [&] {
            ++started;
            keptWhenStarted = saves()->GetSaveForGame(record.gameID).has_value();
        });
        commands::CommandUtil::Execute(prompt);
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ContinueOrRestartDialog>(); }));
        Settle();
        Tap(each.answer);
        ASSERT_TRUE(StepUntil([&] { return prompt->Completed(); }, 5));
        EXPECT_EQ(prompt->isResultContinue(), std::string(each.answer) == "Continue");
        EXPECT_EQ(prompt->isResultNewGame(), std::string(each.answer) == "StartOver");
        if (std::string(each.answer) == "Continue") {
            ASSERT_EQ(loader->loaded.size(), 1U);
            EXPECT_EQ(loader->loaded[0].first, record.gameID);
            EXPECT_EQ(loader->loaded[0].second, each.handedOn);
        } else {
            EXPECT_TRUE(loader->loaded.empty());
            EXPECT_FALSE(keptWhenStarted) << "deleted before the new game starts";
        }
        EXPECT_EQ(started, each.started ? 1 : 0);
        if (each.kept) EXPECT_EQ(saves()->GetSaveForGame(record.gameID).has_value(), *each.kept);
    }
}

TEST(ContinueGameOrderTest, ReconnectRecordsPutMyTurnFirstLongestWaitingFirstThenTheMostRecentAndNoTurnLast) {
    struct Record {
        const char* name;
        bool myTurn;
        bool turnPlayer;
        std::int64_t minutes;
    };
    // Minutes count in opposite ways: at my turn 600 comes before 5, at theirs 10 comes before
    // 900. A record without a turn player goes last in its group whatever its minutes, so 9000
    // does not lift the one that is mine, and 1 does not help the game that is over.
    const Record records[] = {
        {"theirs, long ago", false, true, 900}, {"over", false, false, 1},
        {"mine, recent", true, true, 5},        {"theirs, recent", false, true, 10},
        {"mine, long ago", true, true, 600},    {"mine, no turn", true, false, 9000},
    };
    std::vector<std::pair<std::string, online::ReconnectData>> sorted;
    for (const Record& each : records) {
        online::ReconnectData data;
        data.myTurn = each.myTurn;
        // Left empty otherwise, which is how a record says that nobody is at turn.
        if (each.turnPlayer) data.currentTurnPlayer = core::AccountID(GuidText(1));
        data.minutesSinceLastPlay = each.minutes;
        sorted.emplace_back(each.name, data);
    }
    // CompareEntries answers whether the first record goes before the second; the sort needs this
    // to be a strict order, false for two equal records.
    std::ranges::sort(
        sorted, [](const auto& a, const auto& b) { return ContinueGameMenu::CompareEntries(a.second, b.second); });
    std::vector<std::string> order;
    for (const auto& [name, data] : sorted) order.push_back(name);
    EXPECT_THAT(order, ElementsAre("mine, long ago", "mine, recent", "mine, no turn", "theirs, recent",
                                   "theirs, long ago", "over"));
}

}  // namespace
}  // namespace kvr::testing
