#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define NECTRA_LEAK_CHECK 1
#endif
#endif

#include "app/preferences/prefs.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/assets/resources.h"
#include "engine/assets/scenes.h"
#include "engine/base/scope_guard.h"
#include "menus/continue/continue_game_menu.h"
#include "menus/friends/friend_list.h"
#include "menus/lobby/game_lobby.h"
#include "menus/lobby/lobby_widgets.h"
#include "menus/lobby/ranked_game_select.h"
#include "menus/lobby/waiting_room.h"
#include "menus/main/game_select_menu.h"
#include "menus/options/options_menus.h"
#include "menus/rules/rules_dialog.h"
#include "menus/setup/game_setup_dialogs.h"
#include "net/json/json.h"
#include "online/lobby/lobby_session_provider.h"
#include "online/matchmaking/play_queue.h"
#include "online/platform/platform_provider.h"
#include "support/engine/mailbox.h"
#include "support/engine/tap_targets.h"
#include "support/logged.h"
#include "support/menus/drop_downs.h"
#include "support/menus/lobby_menus_test.h"
#include "support/menus/menus_test.h"
#include "support/menus/recorded_analytics.h"
#include "support/net/session_test.h"
#include "support/online/platform_test.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/spinner.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using core::Finder::FindOrThrow;
using ::testing::ElementsAre;
using ui::DialogRenderer;

using namespace LobbyFrames;

using LobbyTest = LobbyMenusTest;

/// The text on a button.
std::string caption(const Ref<Button>& button) {
    return button->sceneObject().GetComponentInChildren<RichLabel>(Inactive::Include)->text;
}

TEST_F(LobbyTest, ListsTheOpenGamesOnAConnectionOfItsOwnAndFollowsTheirNews) {
    openLobby({Game(11, 2, {{2, "Bo"}}, "Casual", true), Game(12, 3, {{3, "Cy"}}), Game(14, 2, {})});
    EXPECT_EQ(lobby.Connections(), 2);
    EXPECT_THAT(lobby.Paths(), ElementsAre("/plon", "/plon"));
    ASSERT_EQ(lobby.ReceivedNamed("RegisterLobbyUser").size(), 1);
    EXPECT_EQ(lobby.ReceivedNamed("RegisterLobbyUser")[0],
              R"({"name":"RegisterLobbyUser","value":{"token":)" + net::JSON::ToJSON(*AdaToken()) +
                  R"(,"metadata":{"AccountLevel":"1","clientVersion":"0.0.0.0","clientPlatform":")" +
                  Application::PlatformName() + R"("}}})");
    EXPECT_TRUE(DialogRenderer::IsOpen<GameLobby>());
    ASSERT_EQ(screen().Rows().size(), 3);
    EXPECT_EQ(row(11)->gameName->text, "Bo’s game");
    EXPECT_EQ(row(11)->playersText->text, "1/2");
    EXPECT_TRUE(row(11)->casualIcon->ActiveSelf());
    EXPECT_FALSE(row(11)->liveIcon->ActiveSelf());
    EXPECT_TRUE(row(11)->hasPassword->ActiveSelf());
    EXPECT_TRUE(row(12)->liveIcon->ActiveSelf());
    EXPECT_FALSE(row(12)->casualIcon->ActiveSelf());
    // A casual game is its creator's while the creator is in it; a live one is nobody's.
    const auto creator = row(11)->GameSession()->CreatorID;
    EXPECT_TRUE(row(11)->IsCasualGameCreatedByAccount(creator));
    EXPECT_FALSE(row(11)->IsCasualGameCreatedByAccount(row(12)->GameSession()->CreatorID));
    EXPECT_FALSE(row(12)->IsCasualGameCreatedByAccount(row(12)->GameSession()->CreatorID));
    const auto left = std::make_shared<online::KVRPendingGameMetadata>(*row(11)->GameSession());
    left->PlayersInGame.clear();
    const auto leftRow = Add<OnlineGameMenuItem>();
    leftRow->Configure(left, {});
    EXPECT_FALSE(leftRow->IsCasualGameCreatedByAccount(creator));
    // A game that lists nobody has no host to name.
    EXPECT_EQ(row(14)->gameName->text, core::L::LT("playonline.availablegames.game", ""));
    EXPECT_TRUE(TapPointOf(joinOf(12)).has_value());
    EXPECT_FALSE(screen().noAvailableGames->ActiveSelf());
    // The same client again keeps its connection.
    screen().GetClientLobbyGames("plon");
    Settle();
    EXPECT_EQ(lobby.Connections(), 2);
    RecordedAnalytics analytics;
    net::AnalyticsSingleton::setAnalytics(&analytics);

    const Ref<OnlineGameMenuItem> first = row(11);
    // Of the new games, one the player is in already comes first.
    push({R"({"name":"NoSuchLobbyMessage","value":{}})",
          List({Game(11, 2, {{2, "Bo"}}, "Casual", true), Game(13, 2, {{4, "Di"}}), Game(17, 3, {{1, "Ada"}})})},
         [] { return screen().Rows().size() == 5; });
    EXPECT_TRUE(row(11) == first);
    EXPECT_LT(row(17)->transform().SiblingIndex(), row(13)->transform().SiblingIndex());

    push({Joined(Game(11, 2, {{2, "Bo"}, {5, "Ed"}}, "Casual", true), 5, "Ed")},
         [] { return !row(11)->sceneObject().ActiveSelf(); });
    push({Left(11, 5, "Ed")}, [] { return row(11)->sceneObject().ActiveSelf(); });
    const auto joins = analytics.Named("LobbyGameJoin");
    ASSERT_EQ(joins.size(), 1U);
    EXPECT_EQ(joins[0]["account_id"], Value(GuidText(5)));
    EXPECT_EQ(joins[0]["host_id"], Value(GuidText(2)));
    EXPECT_EQ(joins[0]["game_id"], Value(GuidText(11)));
    EXPECT_EQ(joins[0]["game_Type"], Value(std::string("Casual")));
    EXPECT_EQ(joins[0]["is_public"], Value(false));
    // The player's own join marks the row and brings it to the top; the player's own leave takes both back.
    push({Joined(Game(12, 3, {{3, "Cy"}, {1, "Ada"}}), 1, "Ada")},
         [] { return row(12)->alreadyJoinedLabel->ActiveSelf(); });
    EXPECT_EQ(row(12)->transform().SiblingIndex(), 0);
    push({Left(12, 1, "Ada")}, [] { return !row(12)->alreadyJoinedLabel->ActiveSelf(); });
    EXPECT_GT(row(12)->transform().SiblingIndex(), row(13)->transform().SiblingIndex());

    // A game that comes later goes below the others, unless the player is in it: that one goes to the top.
    push({Added(Game(15, 2, {{4, "Di"}}), 4, "Di")}, [] { return screen().Rows().size() == 6; });
    EXPECT_GT(row(15)->transform().SiblingIndex(), row(13)->transform().SiblingIndex());
    push({Added(Game(16, 3, {{4, "Di"}, {1, "Ada"}}), 4, "Di")}, [] { return screen().Rows().size() == 7; });
    EXPECT_EQ(row(16)->transform().SiblingIndex(), 0);
    // Named by its host, the first of its players.
    EXPECT_EQ(row(16)->gameName->text, "Di’s game");

    push({Removed(12), Removed(11), Removed(13), Removed(14), Removed(15), Removed(16), Removed(17)},
         [] { return screen().Rows().empty(); });
    EXPECT_TRUE(screen().noAvailableGames->ActiveSelf());
    const auto closes = analytics.Named("LobbyGameClose");
    ASSERT_EQ(closes.size(), 7U);
    EXPECT_EQ(closes[1]["game_id"], Value(GuidText(11)));
    EXPECT_EQ(closes[1]["host_id"], Value(GuidText(2)));
    EXPECT_EQ(closes[1]["is_public"], Value(false));
    EXPECT_EQ(closes[0]["is_public"], Value(true));
}

TEST_F(LobbyTest, AJoinedGameFillsTheWaitingRoomUntilItStartsAndAFailedStartLeadsBack) {
    std::string alone = Game(21, 3, {{2, "Bo"}});
    alone.insert(alone.size() - 1, R"(,"Game":"Nectra")");
    openLobby({alone});
    Tap(joinOf(21));
    ASSERT_TRUE(DialogRenderer::IsOpen<WaitingForPlayersDialog>());
    ASSERT_TRUE(WaitFor([&] { return !lobby.ReceivedNamed("JoinLobbyGame").empty(); }));
    ASSERT_EQ(lobby.ReceivedNamed("JoinLobbyGame").size(), 1);
    // A public game's join names the game alone: no password and no metadata.
    EXPECT_EQ(lobby.ReceivedNamed("JoinLobbyGame")[0],
              R"({"name":"JoinLobbyGame","value":{"gameID":")" + GuidText(21) + R"(","game":"Nectra"}})");
    const std::string open = core::L::LT("playonline.waitingForPlayers");
    EXPECT_THAT(seats(), ElementsAre("Bo", open, open, "-"));
    EXPECT_EQ(room().Description->text, core::L::LT("playonline.afterJoin"));
    EXPECT_EQ(room().GameTitle->text, "Bo’s game");
    // A live game is left by the back button, which says so.
    EXPECT_FALSE(shows(room().Leave));
    EXPECT_EQ(caption(room().Back), core::L::LT("game.over.prompt.confirm"));

    push({Joined(Game(21, 3, {{2, "Bo"}, {1, "Ada"}}), 1, "Ada")}, [] { return room().Players().size() == 2; });
    EXPECT_THAT(seats(), ElementsAre("Bo", "Ada", open, "-"));
    ASSERT_TRUE(WaitFor([&] { return !lobby.ReceivedNamed("UpdateLobbyGamePlayerMetadata").empty(); }));
    EXPECT_EQ(lobby.ReceivedNamed("UpdateLobbyGamePlayerMetadata")[0],
              R"({"name":"UpdateLobbyGamePlayerMetadata","value":{"gameID":")" + GuidText(21) +
                  R"(","metadata":{"playerSymbol":"1"}}})");
    // Only the host starts early.
    EXPECT_FALSE(shows(room().StartGameEarly));
    room().StartGame();
    EXPECT_EQ(room().Description->text, core::L::LT("playonline.afterJoin"));

    const std::string full = Game(21, 3, {{2, "Bo"}, {1, "Ada"}, {3, "Cy"}});
    push({Joined(full, 3, "Cy"), Joined(full, 3, "Cy")}, [] { return room().PreventingLobbyChanges(); });
    EXPECT_THAT(seats(), ElementsAre("Bo", "Ada", "Cy", "-"));
    EXPECT_FALSE(shows(room().Back));
    // Locked, the room is not left.
    room().LeaveButton();
    room().GoBack();
    Settle();
    EXPECT_TRUE(DialogRenderer::IsOpen<WaitingForPlayersDialog>());
    EXPECT_TRUE(lobby.ReceivedNamed("LeaveLobbyGame").empty());
    push({Left(21, 2, "Bo")}, [] { return !room().PreventingLobbyChanges(); });
    EXPECT_THAT(seats(), ElementsAre("Ada", "Cy", open, "-"));
    EXPECT_TRUE(shows(room().Back));
    EXPECT_FALSE(shows(room().Leave)) << "only a casual game's room has the way out of its queue";
    // Another game's news is not this room's.
    EXPECT_FALSE(room().HandleLobbyGameStarted(*net::JSON::Deserialize<online::LobbyGameStarted>(Started(22))));
    room().HandleLobbyJoined(*net::JSON::Deserialize<online::LobbyJoined>(Joined(Game(22, 3, {{4, "Di"}}), 4, "Di")));
    room().HandleLobbyLeft(*net::JSON::Deserialize<online::LobbyLeft>(Left(22, 1, "Ada")));
    EXPECT_THAT(seats(), ElementsAre("Ada", "Cy", open, "-"));
    EXPECT_TRUE(DialogRenderer::IsOpen<WaitingForPlayersDialog>());
    EXPECT_FALSE(room().PreventingLobbyChanges());
    EXPECT_EQ(room().Description->text, core::L::LT("playonline.afterJoin"));

    push({Started(21)}, [] { return room().PreventingLobbyChanges(); });
    EXPECT_EQ(room().Description->text, core::L::LT("playonline.gameStarting"));
    EXPECT_TRUE(room().HandleLobbyGameStarted(*net::JSON::Deserialize<online::LobbyGameStarted>(Started(21))));
    ASSERT_TRUE(lobbyUntil([] { return errorSays("playonline.joinFailed"); }, 200));
    EXPECT_FALSE(gameService.Requests().empty());
    Tap("Confirm");
    EXPECT_TRUE(DialogRenderer::IsOpen<RankedGameSelect>());
    EXPECT_FALSE(DialogRenderer::IsOpen<WaitingForPlayersDialog>());
}

TEST_F(LobbyTest, TheRoomOfAGameThatGoesAwayOrRefusesTheJoinLeadsBackToTheLobby) {
    openLobby({Game(31, 2, {{2, "Bo"}}), Game(32, 2, {{3, "Cy"}})});
    Tap(joinOf(31));
    ASSERT_TRUE(DialogRenderer::IsOpen<WaitingForPlayersDialog>());
    Settle();
    EXPECT_TRUE(room().PreventingLobbyChanges()) << "the player takes the last seat, even before the lobby says so";
    // Another game's end is not this room's.
    push({Removed(32)}, [] { return !row(32); });
    EXPECT_TRUE(DialogRenderer::IsOpen<WaitingForPlayersDialog>());
    push({Removed(31)}, [] { return errorSays("multiplayer.matchremoved"); });
    Tap("Confirm");
    EXPECT_TRUE(DialogRenderer::IsOpen<RankedGameSelect>());
    EXPECT_FALSE(DialogRenderer::IsOpen<WaitingForPlayersDialog>());

    // Hidden now, the room no longer reacts to its game.
    push({List({Game(33, 2, {{4, "Di"}})})}, [] { return static_cast<bool>(row(33)); });
    Tap(joinOf(33));
    push({R"({"name":"LobbyJoinFailed","value":{"message":"lobby.full"}})"}, [] { return errorSays("lobby.full"); });
    // Going back from the error passes over the room, to the lobby.
    FindOrThrow<ui::ErrorDialog>()->GoBack();
    Settle();
    EXPECT_FALSE(DialogRenderer::IsOpen<WaitingForPlayersDialog>());
    EXPECT_TRUE(DialogRenderer::IsOpen<RankedGameSelect>());

    // A game that nobody is in any more opens no room, from wherever it is asked for: its error leads to the lobby.
    const auto empty = std::make_shared<online::KVRPendingGameMetadata>(*row(33)->GameSession());
    empty->PlayersInGame.clear();
    Tap("Back");
    ASSERT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());
    room().Init(empty, {});
    room().TryGoto(false);
    Settle();
    EXPECT_TRUE(errorSays("multiplayer.matchremoved"));
    Tap("Confirm");
    EXPECT_TRUE(lobbyUntil([] { return DialogRenderer::IsOpen<RankedGameSelect>(); }));
    EXPECT_FALSE(DialogRenderer::IsOpen<WaitingForPlayersDialog>());
}

TEST_F(LobbyTest, AGameThatNobodyIsInFailsToOpenWhereThereIsNoLiveLobbyToLeadTo) {
    // Out of reach of the lookups, as in a scene without a live lobby.
    SceneObject& lobbyObject = screen().sceneObject();
    const std::string tag = std::exchange(lobbyObject.tag, "Untagged");
    const ScopeGuard restore([&] {
        lobbyObject.tag = tag;
        core::Finder::ClearCache();
    });
    core::Finder::ClearCache();
    room().Init(std::make_shared<online::KVRPendingGameMetadata>(), {});
    EXPECT_THAT([] { room().TryGoto(false); },
                ::testing::ThrowsMessage<InvalidOperationException>(::testing::HasSubstr("Could not find")));
}

TEST_F(LobbyTest, ARowsJoinButtonIsUsableOnlyWhileTheServersCountLeavesASeat) {
    const auto row = Add<OnlineGameMenuItem>();
    row->joinButton = Build(R"({"Button": {}})")->GetComponent<Button>();
    const struct {
        int current;
        int maximum;
        std::vector<net::AccountIDUsernameMetadata> listed;
        bool usable;
    } rows[] = {
        {1, 2, {}, true},
        {2, 2, {}, false},
        {3, 2, {}, false},
        // The count is the server's, whoever the list names.
        {1, 2, {{core::AccountID(GuidText(2)), "Bo"}, {core::AccountID(GuidText(3)), "Cy"}}, true},
    };
    for (const auto& each : rows) {
        const auto game = std::make_shared<online::KVRPendingGameMetadata>();
        game->CurrentPlayerSessionCount = each.current;
        game->MaximumPlayerSessionCount = each.maximum;
        game->PlayersInGame = each.listed;
        row->Configure(game, {});
        EXPECT_EQ(row->joinButton->Interactable(), each.usable) << each.current << "/" << each.maximum;
    }
}

TEST_F(LobbyTest, ALobbyThatNeverListsOrDropsTheLinkEndsInTheConnectionError) {
    lobby.SetAnswer([](const std::string&) { return std::vector<std::string>{}; });
    Tap({"Multiplayer", "Lobby"});
    ASSERT_TRUE(WaitFor([&] { return !lobby.ReceivedNamed("GetLobbyGames").empty() || screen().PendingMessages(); }));
    StepFor(RankedGameSelect::GameListTimeout - 2);
    EXPECT_TRUE(screen().Socket());
    ASSERT_TRUE(lobbyUntil([] { return errorSays(RankedGameSelect::ConnectFailedKey); }, 40));
    EXPECT_FALSE(screen().Socket());
    Tap("Confirm");
    EXPECT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());

    openLobby({Game(41, 2, {{2, "Bo"}})});
    EXPECT_EQ(lobby.Connections(), 3);
    lobby.Cut();
    ASSERT_TRUE(lobbyUntil([] { return errorSays(RankedGameSelect::ConnectFailedKey); }));
    EXPECT_EQ(lobby.Connections(), 3);
}

TEST_F(LobbyTest, AGameStartedJustBeforeTheLinkIsLostIsJoinedAndTheConnectionErrorFollows) {
    openLobby({Game(42, 2, {{2, "Bo"}, {1, "Ada"}})});
    Settle();
    const auto closes = std::make_shared<Mailbox<int>>();
    const Subscription closing = screen().Socket()->OnClose().Subscribe(
        [closes](WebSocketCloseCode code) { closes->Put(static_cast<int>(code)); });
    // The start and the lost link both come before the screen's next message step.
    lobby.Push(Started(42));
    lobby.Cut();
    ASSERT_TRUE(WaitFor([] { return screen().PendingMessages() == 1; }));
    EXPECT_EQ(closes->Take(), static_cast<int>(WebSocketCloseCode::Abnormal));
    const auto spinning = [] { return FindOrThrow<ui::WuxSpinner>()->Animator->GetBool("Visible"); };
    bool spun = false;
    ASSERT_TRUE(lobbyUntil([&] {
        spun = spun || spinning();
        return errorSays(RankedGameSelect::ConnectFailedKey);
    }));
    EXPECT_FALSE(screen().Socket());
    EXPECT_TRUE(spun || spinning());
    // The join of the started game reaches the game service.
    EXPECT_TRUE(WaitFor([&] { return !gameService.Requests().empty(); }));
}

TEST_F(LobbyTest, TheSlotDialogCreatesAGameOfOneHumanAndOneComputerWhoseRoomFollowsIt) {
    app::Prefs::Get().RememberedScreenname.Set("Ada");
    openLobby({});
    const std::string mine = Game(51, 1, {{1, "Ada"}}, "Live", true, 1);
    lobby.SetAnswer([mine](const std::string& frame) -> std::vector<std::string> {
        if (frame.starts_with(R"({"name":"CreateLobbyGame")")) return {Added(mine, 1, "Ada")};
        return {};
    });
    Tap("SeatBySeat");
    ASSERT_TRUE(DialogRenderer::IsOpen<OnlineMatchSetupDialog>());
    Tap("Seat2Type");
    ASSERT_TRUE(EntryPointOf(1).has_value());
    user.Click(*EntryPointOf(1));
    Settle();
    EXPECT_EQ(FindOrThrow<OnlineMatchSetupDialog>()->getAIPlayerCount(), 1);
    Tap("Password");
    user.Type("pw");
    Tap("Create");
    ASSERT_TRUE(WaitFor([&] { return !lobby.ReceivedNamed("CreateLobbyGame").empty(); }));
    EXPECT_EQ(lobby.ReceivedNamed("CreateLobbyGame")[0],
              R"({"name":"CreateLobbyGame","value":{"name":"Ada's Game","numberOfAIPlayers":1,"numberOfPlayers":1,)"
              R"("matchType":"Live","password":"pw"}})");
    ASSERT_TRUE(lobbyUntil([] { return DialogRenderer::IsOpen<WaitingForPlayersDialog>(); }));
    Settle();
    EXPECT_THAT(seats(), ElementsAre("Ada", core::L::LT("lobby.aiplayer"), "-", "-"));
    // The room is full with the computer: nothing to start early, nothing to go back to but the match.
    EXPECT_TRUE(room().PreventingLobbyChanges());
    // The host's own room is the lobby's view, which hears of its game's start.
    push({Started(51)}, [] { return room().Description->text == core::L::LT("playonline.gameStarting"); });
}

TEST_F(LobbyTest, TheLobbyButtonLeadsThroughTheSignInToTheLiveLobby) {
    Add<GotoLobby>()->OnClick();
    EXPECT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<RankedGameSelect>(); }));
}

TEST_F(LobbyTest, SignedInByALaunchTokenTheOptionsOfferToSignOutRatherThanIn) {
    ASSERT_FALSE(app::Prefs::Get().RememberAutoLogin.Get());
    Tap("Options");
    const auto options = FindOrThrow<OptionsMenuRenderer>();
    ASSERT_TRUE(options->Visible());
    EXPECT_TRUE(options->onlineOnly.front()->ActiveSelf());
    EXPECT_FALSE(options->offlineOnly.front()->ActiveSelf());
    Tap({"SignOut", "SignOut"});
    ASSERT_TRUE(WaitFor([] { return !FindOrThrow<online::LobbySessionProvider>()->Initialized(); }));
    Tap("Options");
    EXPECT_TRUE(options->offlineOnly.front()->ActiveSelf());
}

TEST_F(LobbyTest, TheSlotDialogRefusesASecondCasualGameAndForgetsItsPasswordWhenShownAgain) {
    app::Prefs::Get().RememberedScreenname.Set("Ada");
    openLobby({Game(61, 2, {{1, "Ada"}}, "Casual")});
    Tap("SeatBySeat");
    ASSERT_TRUE(DialogRenderer::IsOpen<OnlineMatchSetupDialog>());
    OnlineMatchSetupDialog& form = *FindOrThrow<OnlineMatchSetupDialog>();
    Tap("Password");
    user.Type("pw");
    form.Event_GameTypeChanged(1);
    Tap("Create");
    EXPECT_TRUE(errorSays("playonline.casual.error.alreadycreatedone"));
    Tap("Confirm");
    Settle();
    EXPECT_TRUE(lobby.ReceivedNamed("CreateLobbyGame").empty());

    // A live game goes, of the seats as they are: one human and one left empty.
    form.Event_GameTypeChanged(0);
    form.slots[1].Dropdown->SetValue(2);
    Tap("Create");
    ASSERT_TRUE(WaitFor([&] { return lobby.ReceivedNamed("CreateLobbyGame").size() == 1; }));
    EXPECT_THAT(
        lobby.ReceivedNamed("CreateLobbyGame")[0],
        ::testing::HasSubstr(R"("numberOfAIPlayers":0,"numberOfPlayers":1,"matchType":"Live","password":"pw")"));
    // Unanswered, it is not sent again.
    Tap("Create");
    StepFor(0.5F);
    EXPECT_EQ(lobby.ReceivedNamed("CreateLobbyGame").size(), 1);

    Tap({"Back", "SeatBySeat"});
    ASSERT_TRUE(DialogRenderer::IsOpen<OnlineMatchSetupDialog>());
    EXPECT_EQ(form.password->Text(), "");
}

TEST_F(LobbyTest, TheCreateFormKeepsItsSeatsWithinFourAndTheHostStartsEarly) {
    app::Prefs::Get().RememberedScreenname.Set("Ann");
    openLobby({Game(61, 2, {{1, "Ada"}}, "Casual")});
    Tap("CreateGame");
    ConfigureGameDialog& form = *FindOrThrow<ConfigureGameDialog>();
    ASSERT_TRUE(DialogRenderer::IsOpen<ConfigureGameDialog>());
    // On a desktop the form opens on a live game.
    EXPECT_EQ(form.MatchType(), "Live");
    struct Choice {
        const char* button;
        int humans;
        int computers;
    };
    for (const Choice& choice : {Choice{"One", 3, 1}, Choice{"Both", 2, 2}, Choice{"Three", 3, 1}, Choice{"Four", 4, 0},
                                 Choice{"One", 3, 1}, Choice{"Two", 2, 1}}) {
        Tap(choice.button);
        EXPECT_EQ(form.NumberOfPlayers(), choice.humans) << choice.button;
        EXPECT_EQ(form.NumberOfAIPlayers(), choice.computers) << choice.button;
        EXPECT_FALSE(TapPointOf(choice.button).has_value()) << choice.button;
    }
    // The player's own casual game waits already.
    Tap("Casual");
    EXPECT_TRUE(errorSays("playonline.casual.error.alreadycreatedone"));
    Tap("Confirm");
    EXPECT_EQ(form.MatchType(), "Live");

    Tap("Create");
    // A second press while the lobby has not answered sends nothing.
    form.CreateGame();
    ASSERT_TRUE(WaitFor([&] { return !lobby.ReceivedNamed("CreateLobbyGame").empty(); }));
    push({Added(Game(62, 3, {{1, "Ada"}}), 1, "Ada")},
         [] { return DialogRenderer::IsOpen<WaitingForPlayersDialog>(); });
    EXPECT_EQ(lobby.ReceivedNamed("CreateLobbyGame").size(), 1);
    EXPECT_EQ(lobby.ReceivedNamed("CreateLobbyGame")[0],
              R"({"name":"CreateLobbyGame","value":{"name":"Ann's Game","numberOfAIPlayers":1,"numberOfPlayers":2,)"
              R"("matchType":"Live","password":"","playerOptions":{},"options":{}}})");
    Settle();
    EXPECT_FALSE(shows(room().StartGameEarly));
    push({Joined(Game(62, 3, {{1, "Ada"}, {2, "Bo"}}), 2, "Bo")}, [] { return shows(room().StartGameEarly); });
    // A full room starts by itself; meanwhile the host cannot start it early.
    push({Joined(Game(62, 3, {{1, "Ada"}, {2, "Bo"}, {3, "Cy"}}), 3, "Cy")},
         [] { return room().PreventingLobbyChanges(); });
    EXPECT_FALSE(shows(room().StartGameEarly));
    room().StartGame();
    EXPECT_NE(room().Description->text, core::L::LT("playonline.startGameEarly"));
    push({Left(62, 3, "Cy")}, [] { return shows(room().StartGameEarly); });
    Tap("StartNow");
    ASSERT_TRUE(WaitFor([&] { return !lobby.ReceivedNamed("StartLobbyGameEarly").empty(); }));
    EXPECT_EQ(lobby.ReceivedNamed("StartLobbyGameEarly")[0],
              R"({"name":"StartLobbyGameEarly","value":{"gameID":")" + GuidText(62) + "\"}}");
    EXPECT_EQ(room().Description->text, core::L::LT("playonline.startGameEarly"));
    EXPECT_THAT(seats(), ElementsAre("Ada", "Bo", "-", "-"));
    // A fault on the link frees the room again: its empty seat opens, and the host may start once more.
    screen().Socket()->OnError().Raise("cut");
    ASSERT_TRUE(WaitFor([] { return !room().PreventingLobbyChanges(); }));
    EXPECT_THAT(seats(), ElementsAre("Ada", "Bo", core::L::LT("playonline.waitingForPlayers"), "-"));
    // The request is out already: the room sends no second one.
    room().StartGame();
    StepFor(0.5F);
    EXPECT_EQ(lobby.ReceivedNamed("StartLobbyGameEarly").size(), 1);

    // Going back from the room passes over the form.
    room().GoBack();
    Settle();
    EXPECT_FALSE(DialogRenderer::IsOpen<ConfigureGameDialog>());

    // Without a connection the form says so and sends nothing.
    form.SetSocket({});
    Start(form.Show());
    Settle();
    form.CreateGame();
    Settle();
    EXPECT_TRUE(errorSays("dialogmessages.login.errors.no.internet"));
    EXPECT_EQ(Logged::Take("Socket isn't connected, cannot create game!"), 1);
    EXPECT_EQ(lobby.ReceivedNamed("CreateLobbyGame").size(), 1);
}

TEST_F(LobbyTest, OnAPhoneTheCreateFormOpensOnACasualGameUnlessOneWaitsAndEachShowingMaySendAnew) {
    device->profile.platform = RuntimePlatform::Android;
    openLobby({Game(61, 2, {{1, "Ada"}}, "Casual")});
    Tap("CreateGame");
    ASSERT_TRUE(DialogRenderer::IsOpen<ConfigureGameDialog>());
    ConfigureGameDialog& form = *FindOrThrow<ConfigureGameDialog>();
    // The player's own casual game waits already.
    EXPECT_EQ(form.MatchType(), "Live");
    push({Removed(61)}, [] { return !row(61); });
    Tap({"Back", "CreateGame"});
    EXPECT_EQ(form.MatchType(), "Casual");
    EXPECT_FALSE(TapPointOf("Casual").has_value());

    Tap("Create");
    ASSERT_TRUE(WaitFor([&] { return lobby.ReceivedNamed("CreateLobbyGame").size() == 1; }));
    EXPECT_FALSE(TapPointOf("Create").has_value());
    // A request the lobby leaves unanswered holds the form only until it is shown again.
    Tap({"Back", "CreateGame", "Password"});
    user.Type("pw");
    Tap("Create");
    ASSERT_TRUE(WaitFor([&] { return lobby.ReceivedNamed("CreateLobbyGame").size() == 2; }));
    EXPECT_THAT(lobby.ReceivedNamed("CreateLobbyGame")[1],
                ::testing::HasSubstr(R"("matchType":"Casual","password":"pw")"));
}

TEST_F(LobbyTest, TheRoomHoldsNewsUntilShownAndACasualGameIsLeftOnlyByItsLeaveButton) {
    openLobby({Game(81, 4, {{2, "Bo"}}, "Casual")});
    const auto game = std::make_shared<online::KVRPendingGameMetadata>(*row(81)->GameSession());
    screen().SetLobbyView(Ref(&room()));
    // What a live game's room said before is said anew.
    for (const Ref<Button>& button : {room().Back, room().StartGameEarly}) {
        button->sceneObject().GetComponentInChildren<RichLabel>(Inactive::Include)->text = "stale";
    }
    room().Init(game, screen().Socket());
    // News that comes before the room is shown waits for it: the joins first, then the leaves.
    room().HandleLobbyLeft(*net::JSON::Deserialize<online::LobbyLeft>(Left(81, 3, "Cy")));
    room().HandleLobbyJoined(
        *net::JSON::Deserialize<online::LobbyJoined>(Joined(Game(81, 4, {{2, "Bo"}, {3, "Cy"}}), 3, "Cy")));
    room().HandleLobbyJoined(
        *net::JSON::Deserialize<online::LobbyJoined>(Joined(Game(81, 4, {{2, "Bo"}, {3, "Cy"}, {4, "Di"}}), 4, "Di")));
    room().TryGoto(false);
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<WaitingForPlayersDialog>(); }));
    Settle();
    const std::string open = core::L::LT("playonline.waitingForPlayers");
    EXPECT_THAT(seats(), ElementsAre("Bo", "Di", open, open));
    EXPECT_EQ(room().Description->text, core::L::LT("playonline.waitingInQueue"));
    EXPECT_EQ(room().GameTitle->text, "Bo’s game");
    EXPECT_TRUE(shows(room().Leave));
    EXPECT_EQ(caption(room().Back), core::L::LT("button.back"));
    EXPECT_EQ(caption(room().StartGameEarly), core::L::LT("gameoptions.startgame"));

    // The last join found the room full, so its back button is not usable until the next; the back key, like the
    // button, keeps the player in the casual game's queue.
    EXPECT_FALSE(room().Back->IsInteractable());
    user.Press(KeyCode::Escape);
    Settle();
    EXPECT_FALSE(DialogRenderer::IsOpen<WaitingForPlayersDialog>());
    EXPECT_TRUE(lobby.ReceivedNamed("LeaveLobbyGame").empty());
    // Its title may name the kind of game instead of the host.
    room().titleIsLobbyType = true;
    room().Init(game, screen().Socket());
    room().TryGoto(false);
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<WaitingForPlayersDialog>(); }));
    Settle();
    EXPECT_EQ(room().GameTitle->text, core::L::LT("playonline.casual.title"));
    Tap("LeaveQueue");
    ASSERT_TRUE(WaitFor([&] { return !lobby.ReceivedNamed("LeaveLobbyGame").empty(); }));
    EXPECT_EQ(lobby.ReceivedNamed("LeaveLobbyGame")[0],
              R"({"name":"LeaveLobbyGame","value":{"gameID":")" + GuidText(81) + "\"}}");
    room().SendLeave();
    StepFor(0.5F);
    EXPECT_EQ(lobby.ReceivedNamed("LeaveLobbyGame").size(), 1);

    // The server's word that the player left finds the room already left, and leads nowhere further.
    room().HandleLobbyLeft(*net::JSON::Deserialize<online::LobbyLeft>(Left(81, 1, "Ada")));
    Settle();
    EXPECT_TRUE(DialogRenderer::IsOpen<RankedGameSelect>());

    // Opened again, the room may be left again.
    room().Init(game, screen().Socket());
    room().TryGoto(false);
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<WaitingForPlayersDialog>(); }));
    Settle();
    Tap("LeaveQueue");
    EXPECT_TRUE(WaitFor([&] { return lobby.ReceivedNamed("LeaveLobbyGame").size() == 2; }));
    // Wherever the player went since, the server's word of that leave moves nothing.
    engine::Scenes::FindComponents<GlobalNav>().at(0)->OpenRules();
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<RulesDialog>(); }));
    room().HandleLobbyLeft(*net::JSON::Deserialize<online::LobbyLeft>(Left(81, 1, "Ada")));
    Settle();
    EXPECT_TRUE(DialogRenderer::IsOpen<RulesDialog>());
    EXPECT_FALSE(DialogRenderer::IsOpen<RankedGameSelect>());
}

TEST_F(LobbyTest, ACasualRoomThatWasFullShowsItsBackAgainWhenASeatFreesAndIsLeftByItsLeaveButtonOrTheBackKey) {
    openLobby({Game(91, 2, {{1, "Ada"}}, "Casual")});
    const auto game = std::make_shared<online::KVRPendingGameMetadata>(*row(91)->GameSession());
    screen().SetLobbyView(Ref(&room()));
    room().Init(game, screen().Socket());
    room().TryGoto(false);
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<WaitingForPlayersDialog>(); }));
    Settle();
    EXPECT_TRUE(room().Back->IsUsable());

    push({Joined(Game(91, 2, {{1, "Ada"}, {2, "Bo"}}, "Casual"), 2, "Bo")},
         [] { return room().PreventingLobbyChanges(); });
    EXPECT_FALSE(shows(room().Back));
    EXPECT_FALSE(shows(room().Leave));
    push({Left(91, 2, "Bo")}, [] { return !room().PreventingLobbyChanges(); });
    // The back button is only usable again once a join finds the room not full.
    EXPECT_TRUE(shows(room().Back));
    EXPECT_FALSE(room().Back->IsInteractable());
    ASSERT_TRUE(shows(room().Leave));
    EXPECT_TRUE(room().Leave->IsUsable());
    // The back key still goes back, and keeps the player in the queue.
    user.Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !DialogRenderer::IsOpen<WaitingForPlayersDialog>(); }));
    EXPECT_TRUE(lobby.ReceivedNamed("LeaveLobbyGame").empty());
}

TEST_F(LobbyTest, SeatsWithAnimatorsTellAPlayerFromAComputerAndHideTheSeatsBeyondTheGame) {
    openLobby({Game(101, 2, {{2, "Bo"}}, "Live", false, 1)});
    WriteAsset("animators/seat_test.json", R"({"type": "AnimatorController",
        "inputs": [{"name": "Visible"}, {"name": "HasPlayer"}, {"name": "HasAI"}],
        "layers": [{"states": [{"name": "Still"}]}]})");
    room().showAIDifferent = true;
    for (PlayerUIElement& seat : room().uiSlots) {
        seat.animator = seat.parent->AddComponent<Animator>();
        seat.animator->SetController(Resources::Load<AnimatorController>("animators/seat_test"));
    }
    Tap(joinOf(101));
    ASSERT_TRUE(DialogRenderer::IsOpen<WaitingForPlayersDialog>());
    Settle();
    std::vector<std::string> flags;
    for (const PlayerUIElement& seat : room().uiSlots) {
        std::string set;
        for (const char* flag : {"Visible", "HasPlayer", "HasAI"}) set += seat.animator->GetBool(flag) ? flag[0] : '.';
        flags.push_back(set);
    }
    EXPECT_THAT(flags, ElementsAre("VH.", "V..", "VHH", "..."));
    EXPECT_THAT(seats(), ElementsAre("Bo", core::L::LT("playonline.waitingForPlayers"), core::L::LT("lobby.aiplayer"),
                                     ::testing::_));
}

TEST_F(LobbyTest, ARoomOverAConnectionThatIsGoneStillSeatsThePlayerAndTheNewsHeldForIt) {
    openLobby({Game(111, 4, {{2, "Bo"}, {1, "Ada"}})});
    const auto game = std::make_shared<online::KVRPendingGameMetadata>(*row(111)->GameSession());
    const auto gone = std::make_shared<net::KVRWebSocket>("wss://lobby.invalid/");
    gone->Dispose();
    screen().SetLobbyView(Ref(&room()));
    room().Init(game, gone);
    room().HandleLobbyJoined(*net::JSON::Deserialize<online::LobbyJoined>(
        Joined(Game(111, 4, {{2, "Bo"}, {1, "Ada"}, {3, "Cy"}}), 3, "Cy")));
    room().TryGoto(false);
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<WaitingForPlayersDialog>(); }));
    Settle();
    // The player's own seat has no symbol to tell over a connection that is no more, and the show goes on past it.
    EXPECT_THAT(seats(), ElementsAre("Bo", "Ada", "Cy", core::L::LT("playonline.waitingForPlayers")));
    EXPECT_EQ(room().Players().size(), 3);
    EXPECT_TRUE(lobby.ReceivedNamed("UpdateLobbyGamePlayerMetadata").empty());
}

TEST_F(LobbyTest, TheQueueButtonJoinsMatchmakingAndItsLeaveButtonLeavesTheQueueAndTheLobby) {
    const HttpServer matchmaking(HttpAnswer{}, Tls());
    const GameLobby& host = *FindOrThrow<GameLobby>();
    openLobby({Game(95, 2, {{2, "Bo"}})});
    // Without a matchmaking service the queue is not joined, and the player hears so.
    app::Prefs::Get().MatchmakingURL.SetWithoutSave("");
    Tap("JoinQueue");
    ASSERT_TRUE(StepUntil([] { return errorSays(RankedGameSelect::QueueUnavailableKey); }, 3));
    EXPECT_TRUE(FindOrThrow<online::PlayQueue>()->Queues().empty());
    Tap("Confirm");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<RankedGameSelect>(); }, 3));
    app::Prefs::Get().MatchmakingURL.SetWithoutSave(matchmaking.Url("/mm/"));
    Tap("JoinQueue");
    ASSERT_TRUE(WaitFor([&] { return matchmaking.Requests().size() == 1; }));
    ASSERT_TRUE(WaitFor([] { return TapPointOf("LeaveQueue").has_value(); }));
    Settle();
    EXPECT_TRUE(DialogRenderer::IsOpen<RankedGameSelect>());
    Tap("LeaveQueue");
    ASSERT_TRUE(WaitFor([&] { return matchmaking.Requests().size() == 2; }));
    const auto requests = matchmaking.Requests();
    EXPECT_EQ(requests[0].target, "/mm/addparticipant");
    EXPECT_EQ(requests[1].target, "/mm/removeparticipant");
    EXPECT_EQ(requests[1].body, "TambleOneVsOne");
    ASSERT_TRUE(StepUntil([] { return !DialogRenderer::IsOpen<RankedGameSelect>(); }, 3));
    Settle();
    EXPECT_FALSE(host.Visible());
    // Back where the lobby was opened from.
    EXPECT_TRUE(DialogRenderer::IsOpen<MultiplayerGameSelect>());
    EXPECT_TRUE(WaitFor([] { return FindOrThrow<online::PlayQueue>()->Queues().empty(); }));
}

TEST_F(LobbyTest, APlayByMailMatchOfTheShownGameMarksItsFirstTurnBeforeItStarts) {
    auto queue = core::Finder::TryFind<online::PlayQueue>();
    if (!queue) queue = Add<online::PlayQueue>();
    openLobby({Game(91, 2, {{2, "Bo"}})});
    net::PBMMatchFound other;
    other.GameID = core::GameID(GuidText(92));
    EXPECT_FALSE(screen().ReceivedPBMMatchFound(other));
    Tap(joinOf(91));
    net::PBMMatchFound found;
    found.GameID = core::GameID(GuidText(91));
    EXPECT_TRUE(screen().ReceivedPBMMatchFound(found));
    EXPECT_FALSE(queue->ReceivedPBMMatchFound(found));
    ASSERT_TRUE(lobbyUntil(
        [&] {
            return std::ranges::any_of(gameService.Requests(), [](const ReceivedRequest& request) {
                return request.target.find("91") != std::string::npos;
            });
        },
        100));
}

TEST_F(LobbyTest, TheLobbyOpensOnTheLiveGamesUnlessACountOfTheGamesInProgressIsComing) {
    // Counts come only when the test says: the game service holds every list it is asked for until the end.
    const auto holding = std::make_shared<std::atomic<bool>>(true);
    const ScopeGuard release([holding] { *holding = false; });
    answerGames([holding](const ReceivedRequest& request) {
        while (*holding && request.target.starts_with("/game/getgames")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return HttpAnswer{.status = 500};
    });
    // A player whose last sign-in had games to continue sees the multiplayer menu's entry to them, badge and all,
    // until the server says otherwise.
    app::Prefs::Get().LastLoginHadGamesToContinue.Set(true);
    const auto entry = FindOrThrow<MultiplayerGameSelect>()->GetComponent<ContinueGameVisibility>();
    entry->SetEnabled(false);
    entry->SetEnabled(true);

    GameLobby& host = *FindOrThrow<GameLobby>();
    ASSERT_TRUE(host.CurrentView()) << "chosen as the host is made";
    EXPECT_EQ(host.CurrentView()->Name, GameLobby::LiveGameScreen);
    host.SetDefaultView();
    EXPECT_EQ(host.CurrentView()->Name, GameLobby::LiveGameScreen);

    Tap("Multiplayer");
    ContinueGamesBadge& badge = *Scenes::FindComponent<ContinueGamesBadge>();
    badge.SetContinueCount(0, -1);
    host.SetDefaultView();
    EXPECT_EQ(host.CurrentView()->Name, GameLobby::LiveGameScreen);
    badge.SetContinueCount(2, 3);
    ASSERT_TRUE(StepUntil([&] { return host.CurrentView()->Name == GameLobby::ActiveGameScreen; }, 2));

    // Without a token no count comes, and nothing waits for one.
    badge.SetContinueCount(0, -1);
    online::PlatformProvider::ClearToken();
    host.SetDefaultView();
    EXPECT_EQ(host.CurrentView()->Name, GameLobby::LiveGameScreen);
    Tap("Lobby");
}

TEST_F(LobbyTest, TheSeatsOfAPassAndPlayGameStartAsPlayersAndAComputerSeatHasNoName) {
    Tap({"Multiplayer", "PassAndPlaySeats"});
    ASSERT_TRUE(DialogRenderer::IsOpen<PassAndPlaySetupDialog>());
    PassAndPlaySetupDialog& seatsDialog = *FindOrThrow<PassAndPlaySetupDialog>();
    EXPECT_EQ(seatsDialog.getHumanPlayerCount(), 4);
    Tap("Seat3Type");
    ASSERT_TRUE(EntryPointOf(1).has_value());
    user.Click(*EntryPointOf(1));
    Settle();
    EXPECT_EQ(seatsDialog.getAIPlayerCount(), 1);
    EXPECT_FALSE(TapPointOf("SeatName3").has_value());
    EXPECT_TRUE(TapPointOf("SeatName4").has_value());
    Tap("SeatName1");
    user.Type("Ann");
    EXPECT_EQ(seatsDialog.slots[0].Name(), "Ann");
    EXPECT_EQ(PassAndPlaySetupDialog::getNameForPlayer(2), "Player 2");

    // Each showing starts from players without names.
    Tap({"Back", "PassAndPlaySeats"});
    EXPECT_EQ(seatsDialog.getHumanPlayerCount(), 4);
    EXPECT_EQ(seatsDialog.slots[0].Name(), "");
    EXPECT_TRUE(TapPointOf("SeatName3").has_value());
}

TEST_F(LobbyTest, AnotherClientConnectsAnewAndAsksForItsListFirstWhileAnEmptyOneConnectsNowhere) {
    openLobby({Game(121, 2, {{2, "Bo"}})});
    screen().GetClientLobbyGames("plon");
    EXPECT_EQ(lobby.Connections(), 2);
    screen().GetClientLobbyGames("else");
    ASSERT_TRUE(WaitFor([&] { return lobby.Connections() == 3 && lobby.Received().size() >= 2; }));
    EXPECT_EQ(lobby.Paths().back(), "/else");
    ASSERT_FALSE(lobby.Received().empty());
    // Asked for before the registration that the open writes.
    EXPECT_THAT(lobby.Received()[0], ::testing::StartsWith(R"({"name":"GetLobbyGames")"));

    Tap("Back");
    screen().client = "";
    tapLobby();
    EXPECT_EQ(Logged::Take("[RankedGameSelect] Must set a client before the socket can connect"), 1);
    EXPECT_FALSE(screen().Socket());
    EXPECT_EQ(lobby.Connections(), 3);
    // Nothing blocks the screen.
    Tap("Back");
    EXPECT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());
}

TEST_F(LobbyTest, AProtectedGameAsksForItsPasswordUnlessThePlayerIsInItAlready) {
    openLobby({Game(131, 3, {{2, "Bo"}}, "Live", true), Game(132, 3, {{2, "Bo"}, {1, "Ada"}}, "Live", true)});
    Tap(joinOf(132));
    ASSERT_TRUE(DialogRenderer::IsOpen<WaitingForPlayersDialog>());
    EXPECT_TRUE(lobby.ReceivedNamed("JoinLobbyGame").empty());
    // The lobby's word that the player has left closes the room.
    push({Left(132, 1, "Ada")}, [] { return !DialogRenderer::IsOpen<WaitingForPlayersDialog>(); });
    ASSERT_TRUE(lobbyUntil([] { return DialogRenderer::IsOpen<RankedGameSelect>(); }));
    Settle();

    Tap(joinOf(131));
    EXPECT_FALSE(DialogRenderer::IsOpen<WaitingForPlayersDialog>());
    Tap("GamePassword");
    user.Type("sesame");
    Tap("JoinGame");
    ASSERT_TRUE(lobbyUntil([&] { return !lobby.ReceivedNamed("JoinLobbyGame").empty(); }));
    EXPECT_THAT(lobby.ReceivedNamed("JoinLobbyGame").back(),
                ::testing::StartsWith(R"({"name":"JoinLobbyGame","value":{"gameID":")" + GuidText(131) +
                                      R"(","password":"sesame")"));
}

TEST_F(LobbyTest, AGameRemovedWhileItsPasswordIsAskedForEndsTheWaitAndLeavesNothingBehind) {
    openLobby({Game(133, 3, {{2, "Bo"}}, "Live", true)});
    Tap(joinOf(133));
    Tap("GamePassword");
    user.Type("sesame");
    push({Removed(133)}, [] { return errorSays("multiplayer.matchremoved"); });
    Tap("Confirm");
    ASSERT_TRUE(lobbyUntil([] { return DialogRenderer::IsOpen<RankedGameSelect>(); }));
    EXPECT_TRUE(lobby.ReceivedNamed("JoinLobbyGame").empty());

    // The interrupted wait stays with the prompt; the app's end must free it and the screen that it waited for.
    const std::weak_ptr<const Object> lobbyScreen = screen().weak_from_this();
    Restart();
    EXPECT_TRUE(lobbyScreen.expired());
#ifdef NECTRA_LEAK_CHECK
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

TEST_F(LobbyTest, TheLobbyGoesWithItsTabsWhicheverWayThePlayerLeavesThem) {
    const GameLobby& host = *FindOrThrow<GameLobby>();
    openLobby({Game(141, 3, {{2, "Bo"}})});
    ASSERT_TRUE(host.Visible());

    // The bar's rules, and back to the lobby with its tab. The lobby's wide panel hides the bar's corners on this
    // screen, so the bar is called as a narrower screen's tap would.
    engine::Scenes::FindComponents<GlobalNav>().at(0)->OpenRules();
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<RulesDialog>(); }));
    EXPECT_TRUE(StepUntil([&] { return !host.Visible(); }, 2));
    Tap("Close");
    ASSERT_TRUE(lobbyUntil([] { return DialogRenderer::IsOpen<RankedGameSelect>(); }));
    Settle();
    EXPECT_TRUE(host.Visible());
    EXPECT_TRUE(static_cast<bool>(row(141)));

    // Into a waiting room, and back through it.
    Tap(joinOf(141));
    push({Joined(Game(141, 3, {{2, "Bo"}, {1, "Ada"}}), 1, "Ada")}, [] { return room().Players().size() == 2; });
    EXPECT_FALSE(host.Visible());
    Tap("Back");
    ASSERT_TRUE(lobbyUntil([] { return DialogRenderer::IsOpen<RankedGameSelect>(); }));
    Settle();
    EXPECT_TRUE(host.Visible());

    // The bar's friends, through the sign-in form's continue.
    engine::Scenes::FindComponents<GlobalNav>().at(0)->OpenFriendsList();
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<FriendListMenu>(); }));
    EXPECT_TRUE(StepUntil([&] { return !host.Visible(); }, 2));
    EXPECT_FALSE(DialogRenderer::IsOpen<RankedGameSelect>());
}

TEST_F(LobbyTest, OnAPhoneTheBarsCornersBesideTheLobbyAndItsTabTakeTapsUntilAQuestionStandsOverThem) {
    openLobby({Game(181, 2, {{2, "Bo"}})});
    // The lobby's panel fills a laptop's screen, but leaves a phone's corners free.
    UseDisplay(Display{"phone_en", "en-US", {2340, 1080}, 400, true});
    Settle();
    const auto tappable = [](const char* corner) { return TapPointOf(corner).has_value(); };
    ASSERT_TRUE(DialogRenderer::IsOpen<GameLobby>());
    for (const char* corner : {"NavRules", "NavLeaderboards", "NavOptions", "NavFriends"})
        EXPECT_TRUE(tappable(corner)) << corner;
    // The keys reach the corners up from the top row only; across from a row's end they lead nowhere.
    struct Case {
        const char* from;
        KeyCode key;
        const char* to;
    };
    const Case cases[] = {
        {"CasualQueue", KeyCode::UpArrow, "NavOptions"},   {"CasualQueue", KeyCode::RightArrow, "CasualQueue"},
        {"ChatToggle", KeyCode::LeftArrow, "ChatToggle"},  {"Back", KeyCode::LeftArrow, "Back"},
        {"CreateGame", KeyCode::RightArrow, "CreateGame"},
    };
    // The first key wakes the keys' navigation.
    user.Press(KeyCode::DownArrow);
    Settle();
    const Ref<engine::EventSystem> events = engine::EventSystem::Current();
    for (const Case& each : cases) {
        events->SetSelected(engine::Scenes::Find(each.from));
        user.Press(each.key);
        Settle();
        ASSERT_TRUE(events->Selected()) << each.from;
        EXPECT_EQ(events->Selected()->Name(), each.to) << each.from;
    }
    DialogRenderer::Top()->Push<ui::ErrorDialog>()->WithMessage("Over the lobby");
    Settle();
    for (const char* corner : {"NavRules", "NavLeaderboards", "NavOptions", "NavFriends"})
        EXPECT_FALSE(tappable(corner)) << corner;
    user.Press(KeyCode::Escape);
    Settle();
    ASSERT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    ASSERT_TRUE(DialogRenderer::IsOpen<RankedGameSelect>());
    Tap("NavRules");
    EXPECT_TRUE(DialogRenderer::IsOpen<RulesDialog>());
}

TEST_F(LobbyTest, LeavingTheLobbyByTheBarKeepsItsConnectionAndItsListFollowsTheNews) {
    openLobby({Game(151, 3, {{2, "Bo"}})});
    const int connection = lobby.Connections();
    for (const char* bar : {"NavRules", "NavFriends"}) {
        SCOPED_TRACE(bar);
        const int first = std::string(bar) == "NavRules" ? 160 : 170;
        // News in flight as the player leaves: the lobby takes one message a quarter second.
        for (int game = first; game < first + 4; ++game) lobby.Push(Added(Game(game, 2, {{3, "Cy"}}), 3, "Cy"));
        ASSERT_TRUE(WaitFor([] { return screen().PendingMessages() > 0; }));
        // Called as a tap on a screen whose corners the lobby leaves free.
        const auto nav = engine::Scenes::FindComponents<GlobalNav>().at(0);
        std::string(bar) == "NavRules" ? nav->OpenRules() : nav->OpenFriendsList();
        ASSERT_TRUE(StepUntil([] { return !DialogRenderer::IsOpen<RankedGameSelect>(); }));
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(row(first + 3)); }, 10));
        EXPECT_TRUE(static_cast<bool>(screen().Socket()));
        EXPECT_FALSE(lobby.ClosedByClient(connection));
        EXPECT_TRUE(row(151) && screen().GameListInitialized());
        if (std::string(bar) == "NavRules") {
            Tap("Close");
            ASSERT_TRUE(lobbyUntil([] { return DialogRenderer::IsOpen<RankedGameSelect>(); }));
            Settle();
            EXPECT_TRUE(row(160) && row(163));
        }
    }
    EXPECT_EQ(lobby.Connections(), connection);
}

}  // namespace
}  // namespace kvr::testing
