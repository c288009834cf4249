/*
 * Drives the menus as a player would, by taps, keys and the gamepad stick, and checks which
 * dialogs are open, what their labels say and where the selection goes. Most tests launch the
 * shipped menus first and find dialogs in the running scene. Opening, closing and network changes
 * take frames, so a test acts, lets the menus step or settle, and then looks. Preferences, the
 * session, the device and the log are shared by the steps of a test, so the order of steps and of
 * table rows matters. The tests of small widgets near the end build bare objects of their own
 * instead of the whole scene.
 */
#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <set>

#include "app/broadcast/bundled_motd.h"
#include "app/messages/hesk_motd.h"
#include "app/messages/motd_renderer.h"
#include "app/preferences/prefs.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/assets/resources.h"
#include "engine/assets/scenes.h"
#include "engine/device/preferences.h"
#include "engine/events/event_system.h"
#include "engine/files/files.h"
#include "engine/time/time.h"
#include "engine/types/type_registry.h"
#include "input/contexts/input_context_manager.h"
#include "input/navigation/advanced_selectable_navigation.h"
#include "match/navigation/menu_navigation.h"
#include "menus/account/eula_renderer.h"
#include "menus/account/live_game_check.h"
#include "menus/account/login_form.h"
#include "menus/continue/continue_game_menu.h"
#include "menus/continue/continue_or_restart.h"
#include "menus/friends/friend_game.h"
#include "menus/friends/friend_list.h"
#include "menus/leaderboards/leaderboards.h"
#include "menus/lobby/lobby_widgets.h"
#include "menus/lobby/ranked_game_select.h"
#include "menus/main/game_select_menu.h"
#include "menus/main/menu_alerts.h"
#include "menus/options/options_menus.h"
#include "menus/progress/challenge_dialog.h"
#include "menus/rules/rules_dialog.h"
#include "menus/solo/solo_menus.h"
#include "menus/startup/startup_prompts.h"
#include "menus/widgets/confirm_or_cancel_dialog.h"
#include "menus/widgets/small_widgets.h"
#include "online/lobby/lobby_session_provider.h"
#include "playmat/hud/hud_renderers.h"
#include "support/engine/tap_targets.h"
#include "support/menus/menus_test.h"
#include "support/online/test_lobby.h"
#include "support/playmat/screens.h"
#include "support/source_folder.h"
#include "ui/dialogs/click_shield.h"
#include "ui/dialogs/spinner.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using app::Prefs;
using core::Finder::FindOrThrow;

// Launches the menus before each test body, so a test starts on the main menu with nothing over
// it. Tests that need a server's address in the launch settings use other fixtures, since by the
// time their body ran this one would have launched already.
class MainMenuTest : public MenusTest {
protected:
    void SetUp() override { LaunchShippedMenus(); }
};

TEST_F(MainMenuTest, OpeningTheSceneAloneStartsTheAppAndShowsTheMainMenuWithUsableEntries) {
    EXPECT_EQ(Scenes::ActiveName(), "Menus");
    EXPECT_TRUE(TapPointOf("Multiplayer").has_value());
    // Being open is not enough here: the main menu must also be the topmost dialog, so nothing was
    // pushed over it during the launch.
    EXPECT_EQ(ui::DialogRenderer::Top(), FindOrThrow<GameSelectMenu>());
    EXPECT_FALSE(Scenes::Find("SystemMessage/MessageBox")) << "no message is published without a version address";
}

// Leaves the launch to the test body, because the address of the message server has to exist
// before the menus start.
class PublishedMessageTest : public MenusTest {};

TEST_F(PublishedMessageTest, TheMainMenuShowsThePublishedMessageAndTheMenusHoldTheMessageOfTheDayAndItsDialog) {
    // The server is created first so that its address can go into the launch settings, and it
    // lives to the end of the test so that the request it received can still be read.
    const HttpServer server(
        HttpAnswer{.body = R"({"message": {"en_US": "Back soon"}, "urgency": "severe", "date": 0})"});
    LaunchShippedMenus("versionURL = " + server.Url());
    // The message is fetched over HTTP, so it appears some time after the launch. The checks on
    // its text look its objects up without testing for null, which is why this is an assertion
    // that ends the test.
    ASSERT_TRUE(WaitFor([] { return Scenes::Find("SystemMessage/MessageBox") != nullptr; }));
    // The date 0 in the answer is the start of the Unix epoch and is shown as 1/1/1970, in front
    // of the text.
    EXPECT_EQ(Scenes::Find("MessageBox/MessageText")->GetComponent<RichLabel>()->text, "1/1/1970 : Back soon");
    EXPECT_TRUE(Scenes::Find("MessageBox/MessageUrgent"));
    // The expression has to match the whole request target: the file's path, a question mark, and
    // then digits alone.
    EXPECT_THAT(server.Requests().at(0).target, ::testing::MatchesRegex(R"(/motd/motd\.json\?[0-9]+)"));

    EXPECT_FALSE(FindOrThrow<app::HeskMotd>()->Initialized()) << "it asks the server only when asked to";
    // The 77 given here identifies the message. Tapping Never and then Ok stores it as the text
    // "77" in the preference of dismissed messages.
    FindOrThrow<app::MOTDRenderer>()->Configure({{{"en_US", "Try the new deck"}}, "", 77});
    FindOrThrow<GameSelectMenu>()->Goto<app::MOTDRenderer>();
    Settle();
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<app::MOTDRenderer>());
    Tap({"Never", "Ok"});
    EXPECT_EQ(Prefs::Get().DismissedMOTD.Get(), "77");
    EXPECT_EQ(ui::DialogRenderer::Top(), FindOrThrow<GameSelectMenu>());

    // Going back from a menu reached from the message passes over it.
    FindOrThrow<GameSelectMenu>()->Goto<app::MOTDRenderer>();
    Settle();
    FindOrThrow<app::MOTDRenderer>()->Goto<OfflineOptionsMenu>();
    Settle();
    ASSERT_TRUE(ui::DialogRenderer::IsOpen<OfflineOptionsMenu>());
    Tap("Back");
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<app::MOTDRenderer>());
}

/// The shipped menus with a lobby to open a session with.
class SignedInTextTest : public MenusTest {
protected:
    // The lobby is a member of the fixture, so it is already constructed when this runs and its
    // address can be handed to the launch. It is destroyed with the fixture, after the test body
    // has ended.
    void SetUp() override { LaunchShippedMenus("LobbyURL = " + lobby.Url(), lobby.Trusted()); }

    // Static, so that the lambdas without captures that wait for the session can call it. It looks
    // the provider up anew on each call and keeps no reference between steps.
    static online::LobbySessionProvider& session() { return *FindOrThrow<online::LobbySessionProvider>(); }
    static std::string signedInLabel() { return FindOrThrow<GameSelectMenu>()->usernameField->text; }

    TestLobby lobby;
};

// While a session lives, the signed-in text and the bar's name follow the remembered name from the next frame; without
// one they name nobody, beside the entry that offers to sign in, though the name stays remembered for the next sign-in.
TEST_F(SignedInTextTest, TheSignedInTextFollowsTheRememberedNameFromTheNextFrameWhileASessionLives) {
    // An absent name or id removes the stored preference, while an empty string stores an empty
    // one; the table tries both. An empty text also means that the label's object is expected to
    // be inactive.
    struct Case {
        std::optional<std::string> name, id;
        bool session;
        std::string text;
    };
    // The rows run in order on one session. The second row opens it, the next four change the name
    // and id while it lives, the seventh ends it with the name still stored, and the eighth opens
    // a new one that must show the same name again.
    const Case cases[] = {
        {"Ann", "42", false, ""},
        {"Ann", "42", true, core::L::LT("login.loggedInAs", "Ann+42")},
        {"Ann", std::nullopt, true, core::L::LT("login.loggedInAs", "Ann+")},
        {"", "42", true, ""},
        {std::nullopt, std::nullopt, true, ""},
        {"Bea", "7", true, core::L::LT("login.loggedInAs", "Bea+7")},
        {"Bea", "7", false, ""},
        {"Bea", "7", true, core::L::LT("login.loggedInAs", "Bea+7")},
    };
    EXPECT_EQ(signedInLabel(), "");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name.value_or("none") + (each.session ? " signed in" : " signed out"));
        // Preferences are written before the session changes, so a session that starts in this row
        // already finds the row's name.
        each.name ? Prefs::Get().RememberedScreenname.Set(each.name) : Prefs::Get().RememberedScreenname.Delete();
        each.id ? Prefs::Get().RememberedScreennameID.Set(each.id) : Prefs::Get().RememberedScreennameID.Delete();
        // A session that is already live is kept. That way consecutive signed-in rows test a
        // change of name within one session, not a fresh sign-in.
        if (each.session && !session().Initialized()) {
            session().InitializeWithClient("");
            ASSERT_TRUE(StepUntil([] { return session().Initialized(); }));
        } else if (!each.session) {
            session().Terminate(net::DisconnectReasons::Error);
        }
        // One frame is all the labels get to catch up with the preferences and the session; a
        // longer wait here would hide a late update.
        Step();
        EXPECT_EQ(signedInLabel(), each.text);
        // The object around the text is hidden when there is nothing to say, so a live session
        // with an empty name leaves no empty caption behind.
        EXPECT_EQ(FindOrThrow<GameSelectMenu>()->username->ActiveSelf(), !each.text.empty());
        // The sign-in entry depends on the session alone. With a live session and no name, both
        // this entry and the signed-in text are gone.
        EXPECT_EQ(TapPointOf("SignIn").has_value(), !each.session);
        // The bar names the player on the same condition.
        const auto bar = Scenes::FindComponent<GlobalNav>();
        // The bar shows the bare name without the id: for Ann with id 42 it reads "Ann", while the
        // main menu's text has "Ann+42".
        const std::string barName = each.session ? each.name.value_or("") : "";
        EXPECT_EQ(bar->username->text, barName);
    }
    // The rows above build their expected text with the same lookup that the menu's text is
    // compared to, so they would pass with a wrong or missing translation. This line pins the
    // actual words once.
    EXPECT_EQ(core::L::LT("login.loggedInAs", "Ann+42"), "Signed in as Ann+42");
}

// The blocking spinner and the raised click shield stand over the menu that was shown before them, over a dialog shown
// while they are up, and over the bar.
TEST_F(MainMenuTest, TheBlockingSpinnerAndTheRaisedClickShieldTakeTheTapsOfEveryDialogAndTheBar) {
    // The function puts the obstacle up when given true and takes it down when given false, so
    // that one sequence can test two unlike interfaces.
    struct Case {
        const char* what;
        std::function<void(bool)> raise;
    };
    const Case cases[] = {
        {"the blocking spinner", [](bool up) { FindOrThrow<ui::WuxSpinner>()->ShowBlocking(up); }},
        {"the click shield",
         [](bool up) {
             const auto shield = FindOrThrow<ui::ClickShield>();
             up ? shield->DisableClicks() : shield->EnableClicks();
         }},
    };
    const auto tappable = [](const char* name) { return TapPointOf(name).has_value(); };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Taken while the menu is still free. Once the obstacle is up a covered entry has no tap
        // point, so the position for the raw click has to be remembered from before.
        const std::optional<Vector2> entry = TapPointOf("Multiplayer");
        ASSERT_TRUE(entry);
        each.raise(true);
        Step(2);
        for (const char* name : {"Multiplayer", "NavRules", "NavFriends"}) EXPECT_FALSE(tappable(name)) << name;
        // Clicks the remembered position on the screen and not the entry by name, as a player
        // would tap on the spinner or shield that covers it.
        user.Click(*entry);
        StepFor(0.5F);
        ASSERT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
        // Both conditions are needed: the main menu must have stayed open and the multiplayer menu
        // must not have opened.
        ASSERT_FALSE(ui::DialogRenderer::IsOpen<MultiplayerGameSelect>());
        // This dialog is pushed while the obstacle is up, so its buttons come later than the
        // obstacle and must still end up beneath it.
        ui::DialogRenderer::Top()->Push<QuitConfirmDialog>();
        StepFor(0.5F);
        ASSERT_TRUE(ui::DialogRenderer::IsOpen<QuitConfirmDialog>());
        EXPECT_FALSE(tappable("Deny"));
        // Takes the obstacle down before the tap on Deny, which could not get through otherwise.
        // The tap then closes the question, so that the next case starts from the bare main menu.
        each.raise(false);
        Settle();
        Tap("Deny");
        EXPECT_TRUE(tappable("Multiplayer"));
    }
}

// Two ways back are tried, the key and the on-screen Back. The key is then pressed once more on
// the main menu, where it must change nothing.
TEST_F(MainMenuTest, TheMultiplayerEntryOpensItsMenuAndTheBackKeyReturnsToTheMainMenuWhichItLeavesAlone) {
    Tap("Multiplayer");
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<MultiplayerGameSelect>());
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
    user.Press(KeyCode::Escape);
    Settle();
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
    Tap({"Multiplayer", "Back"});
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
    // The main menu is the bottom of every way back: there the back key does nothing.
    user.Press(KeyCode::Escape);
    Settle();
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
    EXPECT_EQ(ui::DialogRenderer::Top(), FindOrThrow<GameSelectMenu>());
}

TEST_F(MainMenuTest, ADialogShownOfflineAlertsOnceForEachShowing) {
    int disconnects = 0;
    // Counts through the event itself and not only by the dialog, since a second alert could go
    // unseen behind the first. The subscription is declared after the counter it refers to, so it
    // is destroyed before it.
    const Subscription counting = FindOrThrow<NetworkObserver>()->OnDisconnect.Subscribe([&] { ++disconnects; });
    // Offline before the menu opens, so the alert must come from the showing itself and not from a
    // change noticed later. This is the first count.
    device->reachability = NetworkReachability::NotReachable;
    Tap("Multiplayer");
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<ui::ErrorDialog>());
    EXPECT_EQ(FindOrThrow<ui::ErrorDialog>()->message->text, core::L::LT("rankedselect.errors.connectfailed"));
    EXPECT_EQ(disconnects, 1);

    Tap("Confirm");
    // The network comes back and is lost again while the same menu is still shown. That showing
    // has already alerted, so the count stays at 1 and no second error dialog opens.
    device->reachability = NetworkReachability::LocalNetwork;
    Step(3);
    device->reachability = NetworkReachability::NotReachable;
    Step(3);
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<ui::ErrorDialog>());

    Tap("Back");
    // Back online before the menu opens again, so this new showing begins with nothing to report.
    device->reachability = NetworkReachability::LocalNetwork;
    Tap("Multiplayer");
    EXPECT_EQ(disconnects, 1);
    // Left while online, the dialog stops watching: the network lost meanwhile raises nothing.
    Tap("Back");
    device->reachability = NetworkReachability::NotReachable;
    Step(3);
    EXPECT_EQ(disconnects, 1);
    // A third showing that starts online. It has not alerted yet, so losing the network while it
    // is open brings the count from 1 to 2.
    device->reachability = NetworkReachability::LocalNetwork;
    Tap("Multiplayer");
    device->reachability = NetworkReachability::NotReachable;
    Step(2);
    EXPECT_EQ(disconnects, 2);
}

TEST_F(MainMenuTest, AMatchFindsItsWayBackToTheMainMenu) {
    Tap("Multiplayer");
    // Leaves the menus for another scene with the multiplayer menu open. The way back must load
    // the menus anew at the main menu, not at the place where the player left them.
    Scenes::Load("EmptyScene");
    ASSERT_TRUE(RunToEnd(match::MenuNavigation::Navigation().ShowGameSelect()));
    ASSERT_TRUE(StepUntil([] { return ui::DialogRenderer::IsOpen<GameSelectMenu>(); }));
    EXPECT_EQ(Scenes::ActiveName(), "Menus");
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<MultiplayerGameSelect>());
}

// The continue-or-restart prompt and the live-game check stand below the menus that do their work, and find them only
// through these interfaces: without them a continued game would reach no edition, and a rejoin would pass the lobby by.
TEST_F(MainMenuTest, TheMainMenuLoadsSavedGamesAndTheLiveLobbyRejoinsLiveMatches) {
    // Looks up the interface and casts the result to the concrete menu. The two sides are equal
    // only if the object found through the interface is the very menu in the scene.
    EXPECT_EQ(core::Finder::TryFind<IOfflineGameLoader>().As<GameSelectMenu>(), FindOrThrow<GameSelectMenu>());
    EXPECT_EQ(core::Finder::TryFind<ILiveMatchEntry>().As<RankedGameSelect>(), FindOrThrow<RankedGameSelect>());
}

TEST_F(MainMenuTest, TheThanksForRegisteringRestoreTheTimeScaleAndLeadToTheOpponentMenuWhereThereIsOne) {
    // The pass with the opponent menu has to come first, because the second pass destroys that
    // menu for the rest of the test.
    for (const bool opponentMenu : {true, false}) {
        if (!opponentMenu) {
            Destroy(FindOrThrow<SoloGameOpponentSelectMenu>()->sceneObject());
            Step();
        }
        ui::DialogRenderer::Top()->Push<ThanksForRegisteringDialogRenderer>();
        Settle();
        // Set once the dialog is up, so that the scale of 1 read below has to come from dismissing
        // it and not from its opening.
        Time::SetScale(0.5F);
        Tap("Ok");
        EXPECT_EQ(Time::Scale(), 1);
        EXPECT_FALSE(ui::DialogRenderer::IsOpen<ThanksForRegisteringDialogRenderer>());
        if (opponentMenu) {
            EXPECT_TRUE(ui::DialogRenderer::IsOpen<SoloGameOpponentSelectMenu>());
            // Steps back out of the opponent menu, so that both passes end with the same check for
            // the main menu.
            Tap("Back");
        }
        EXPECT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>()) << opponentMenu;
    }
}

TEST_F(MainMenuTest, TheBarOpensTheRulesAndOpensTheOptionsOnlyWhenTheyAreNotOnTop) {
    Tap("NavRules");
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<RulesDialog>());
    const auto bar = Scenes::FindComponent<GlobalNav>();
    bar->OptionsMenu();
    Settle();
    ASSERT_TRUE(ui::DialogRenderer::IsOpen<OptionsMenuRenderer>());
    // Asked for a second time while the options are on top. They must stay open, and the one press
    // of the back key below must still be enough to close them.
    bar->OptionsMenu();
    Settle();
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<OptionsMenuRenderer>());
    user.Press(KeyCode::Escape);
    Settle();
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<OptionsMenuRenderer>());
}

TEST_F(MainMenuTest, TheRankingsTheChallengesTheLeaderboardsAndTheQuickOptionsAreReachedByTaps) {
    Tap({"Rankings", "Challenges"});
    ASSERT_TRUE(StepUntil([] { return ui::DialogRenderer::IsOpen<GameChallengeDialogRenderer>(); }));
    Tap("Done");
    ASSERT_TRUE(StepUntil([] { return ui::DialogRenderer::IsOpen<RankingsMenu>(); }));
    // The leaderboards need an account: the sign-in form comes first, and goes on to them.
    Tap("Leaderboards");
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<LoginForm>());
    // The form remembers which dialog it leads to after signing in. Checking that target shows
    // where the tap was heading without having to sign in.
    EXPECT_EQ(FindOrThrow<LoginForm>()->ContinueTo(), FindOrThrow<MarrowickLeaderboardDialogRenderer>());
    // The first Back leaves the sign-in form for the rankings, the second leaves the rankings for
    // the main menu.
    Tap({"Back", "Back"});
    ASSERT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
    Tap("NavLeaderboards");
    EXPECT_EQ(FindOrThrow<LoginForm>()->ContinueTo(), FindOrThrow<MarrowickLeaderboardDialogRenderer>());
    Tap({"Back", "NavOptions"});
    ASSERT_TRUE(ui::DialogRenderer::IsOpen<OfflineOptionsMenu>());
    // The quick options do not open over themselves.
    Scenes::FindComponent<GlobalNav>()->OfflineOptionsMenu();
    Settle();
    Tap("Back");
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
}

TEST_F(MainMenuTest, TheMainMenuGoesStraightToTheChallengesWhichCanBeLeftAtOnce) {
    // Switched off beforehand, so the tap on Done further down can succeed only if opening the
    // challenges from the main menu switches the button on again.
    FindOrThrow<GameChallengeDialogRenderer>()->DoneButtonActive(false);
    FindOrThrow<GameSelectMenu>()->OpenChallenges();
    Settle();
    ASSERT_TRUE(ui::DialogRenderer::IsOpen<GameChallengeDialogRenderer>());
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<LoginForm>());
    Tap("Done");
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
    // A challenges button does the same, outside a match's end.
    Add<GotoChallenges>()->gotoChallenges();
    Settle();
    ASSERT_TRUE(ui::DialogRenderer::IsOpen<GameChallengeDialogRenderer>());
    EXPECT_FALSE(FindOrThrow<GameChallengeDialogRenderer>()->EndOfGame()->IsEndOfGame());
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
    Tap("Done");
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
}

TEST_F(MainMenuTest, TheBarsCornersGiveWayToWidePanelsAndToQuestionsAndMessagesAloneOrOverOthers) {
    const auto tappable = [](const char* corner) { return TapPointOf(corner).has_value(); };
    EXPECT_TRUE(tappable("NavRules"));
    EXPECT_TRUE(tappable("NavFriends"));
    // The sign-up form's panel reaches the corners of a laptop's screen.
    Tap({"SignIn", "NewAccount"});
    EXPECT_FALSE(tappable("NavLeaderboards"));
    EXPECT_FALSE(tappable("NavOptions"));
    // The number of dialogs between the sign-up form and the main menu is left open here: back is
    // pressed until the main menu shows.
    while (!ui::DialogRenderer::IsOpen<GameSelectMenu>()) {
        user.Press(KeyCode::Escape);
        Settle();
    }
    EXPECT_TRUE(tappable("NavLeaderboards"));
    ui::DialogRenderer::Top()->Push<QuitConfirmDialog>();
    Settle();
    for (const char* corner : {"NavRules", "NavLeaderboards", "NavOptions", "NavFriends"})
        EXPECT_FALSE(tappable(corner)) << corner;
    Tap("Deny");
    EXPECT_TRUE(tappable("NavRules"));
    // A menu whose panel leaves the corners free when it stands alone hides them when it shows over another.
    const auto solo = FindOrThrow<SoloGameTypeSelectMenu>();
    // Makes sure this menu is not of the kind that hides the corners by itself. Otherwise the
    // second half, where it is pushed over another menu, would prove nothing about stacking.
    ASSERT_FALSE(solo.As<ui::IInterstitial>());
    // Goto replaces the main menu, so this one stands alone and the corners stay. Further down
    // Push shows the same menu with the main menu still open beneath it, and the corners must go.
    FindOrThrow<GameSelectMenu>()->Goto(solo);
    Settle();
    ASSERT_TRUE(ui::DialogRenderer::IsOpen<SoloGameTypeSelectMenu>());
    EXPECT_TRUE(tappable("NavRules"));
    solo->Goto<GameSelectMenu>();
    Settle();
    FindOrThrow<GameSelectMenu>()->Push<SoloGameTypeSelectMenu>();
    Settle();
    ASSERT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
    ASSERT_EQ(ui::DialogRenderer::Top(), solo);
    for (const char* corner : {"NavRules", "NavLeaderboards", "NavOptions", "NavFriends"})
        EXPECT_FALSE(tappable(corner)) << corner;
    user.Press(KeyCode::Escape);
    Settle();
    ASSERT_EQ(ui::DialogRenderer::Top(), FindOrThrow<GameSelectMenu>());
    EXPECT_TRUE(tappable("NavRules"));
    // A message that took the place of the dialog that led to it stands alone, and holds back taps and keys alike.
    const auto message = FindOrThrow<GameSelectMenu>()->Goto<ui::ErrorDialog>();
    message->WithMessage("Unreachable");
    // Sets where the message leads when it is dismissed. The Return key at the end of the test is
    // expected to bring the main menu back.
    message->ThenContinueTo<ui::DefaultDialogRenderer>();
    Settle();
    ASSERT_TRUE(ui::DialogRenderer::IsOpen<ui::ErrorDialog>());
    ASSERT_FALSE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
    for (const char* corner : {"NavRules", "NavLeaderboards", "NavOptions", "NavFriends"})
        EXPECT_FALSE(tappable(corner)) << corner;
    const auto bar = Scenes::Find("GlobalNav");
    // With the corners untappable, the arrows must not get into the bar either. The selection is
    // checked after each press and has to exist, so losing it does not count as staying out of the
    // bar.
    for (const KeyCode key : {KeyCode::UpArrow, KeyCode::UpArrow, KeyCode::LeftArrow, KeyCode::RightArrow}) {
        user.Press(key);
        Settle();
        const Ref<SceneObject> selected = EventSystem::Current()->Selected();
        ASSERT_TRUE(selected);
        EXPECT_FALSE(selected->transform().IsChildOf(bar->transform())) << selected->Name();
    }
    user.Press(KeyCode::Return);
    Settle();
    ASSERT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
    EXPECT_TRUE(tappable("NavRules"));
}

TEST_F(MainMenuTest, FromEachMenuUnderTheBarTheArrowsReachEveryCornerItShowsAndDownLeadsBackIntoTheMenu) {
    // Filled in anew for each layout, because a restart brings a new scene. The lambdas below
    // capture these two by reference and so see the current ones.
    Ref<Transform> bar;
    const auto inBar = [&](const Ref<SceneObject>& object) { return object && object->transform().IsChildOf(*bar); };
    Ref<EventSystem> events;
    // By the stick, which moves out of a text field too, where the arrow keys type.
    const auto push = [&](const Ref<SceneObject>& from, GamepadAxis axis, float way) {
        events->SetSelected(from);
        Step();
        user.Push(axis, way);
        user.Push(axis, 0);
        StepFor(0.2F);
        return events->Selected();
    };
    const auto activeContext = [] { return input::OnEventSystem<input::InputContextManager>()->ActiveContext(); };
    // A menu's context also holds the controls of the bar, so these are left out of the count.
    // What remains are the controls that belong to the menu and can be reached by navigation.
    const auto ownControls = [&](const input::InputContext& context) {
        return std::ranges::count_if(context.AvailableSelectables(), [&](const auto& control) {
            return input::IsSelectableValidForNavigation(control) && !inBar(input::ObjectOf(control));
        });
    };
    // A question holds the keys to its answers, as do the removal of a friend and the invitation to a game, which ask
    // over the friend list; the lobby shows its screens only with a session, and the message of the day's panels,
    // built as it runs, stand between its Back and the bar. The live lobby and the leaderboards wait on servers that
    // do not answer here, and end in a message.
    const std::set<std::string> aside{
        "GameLobby",        "BundledMOTDRenderer",       "RemoveFriendConfirmation", "InviteToGameConfirmation",
        "RankedGameSelect", "MarrowickLeaderboardDialog"};
    // Without a session or a match these have no controls of their own yet, only the bar's.
    const std::set<std::string> withoutControls{"GameChallengeDialog"};
    std::set<std::string> names;
    for (const auto& menu : Scenes::FindComponents<ui::DialogRenderer>()) names.insert(menu->Name());
    // A name that matches no dialog would leave its exception without effect unnoticed, so both
    // lists are checked against the dialogs that the scene really has.
    for (const std::string& name : aside) EXPECT_TRUE(names.contains(name)) << name;
    for (const std::string& name : withoutControls) EXPECT_TRUE(names.contains(name)) << name;

    // The main menu's and the options' rows reflow with the sign-in and the platform: a sign-in trades the sign-in
    // entries for the account's, and a phone has no window to set and no way to quit. Whatever the reflow, a row's
    // end leads nowhere across and the top row leads up into the bar. A desktop is walked at a laptop's size and at a
    // phone's, whose corners lie further out.
    struct Layout {
        const char* name;
        RuntimePlatform platform;
        bool signedIn;
        // The display sizes to walk the layout at, where true stands for the phone's. The layouts
        // below make five walks: two for the signed-out desktop and one for each of the others.
        std::vector<bool> phoneSizes;
    };
    const Layout layouts[] = {
        {"", RuntimePlatform::Linux, false, {false, true}},
        {" signed in", RuntimePlatform::Linux, true, {false}},
        {" on Android", RuntimePlatform::Android, false, {true}},
        {" signed in on Android", RuntimePlatform::Android, true, {true}},
    };
    int menusUnderTheBar = 0;
    for (const Layout& layout : layouts) {
        // The first layout uses the menus that the fixture launched. The others restart and set
        // the platform before launching, so that the menus are laid out for it from their first
        // frame.
        if (&layout != &layouts[0]) {
            Restart();
            device->profile.platform = layout.platform;
            LaunchShippedMenus();
        }
        bar = Scenes::Find("GlobalNav")->transform();
        events = EventSystem::Current();
        const auto home = FindOrThrow<GameSelectMenu>();
        // With news come, the news button at the top row's right end is walked too.
        Scenes::Find("News")->GetComponent<Toggle>()->SetInteractable(true);
        if (layout.signedIn) {
            // As a sign-in leaves them: the options ask the remembered sign-in, the main menu follows the session.
            Prefs::Get().RememberAutoLogin.Set(true);
            home->signInEntry->SetActive(false);
            home->signOutEntry->SetActive(true);
        }
        user.Press(GamepadButton::North);
        Settle();
        for (const bool phone : layout.phoneSizes) {
            UseDisplay(phone ? Display{"phone_en", "en-US", {2340, 1080}, 400, true}
                             : Display{"laptop_en", "en-US", {1280, 720}, 96});
            Settle();
            for (const auto& menu : Scenes::FindComponents<ui::DialogRenderer>()) {
                // Interstitials are left out by type, the other exceptions by name.
                if (menu.As<ui::IInterstitial>() || aside.contains(menu->Name())) continue;
                const std::string where = menu->Name() + layout.name + (phone ? " at a phone's size" : "");
                const bool hasControls = !withoutControls.contains(menu->Name());
                ui::DialogRenderer::Top()->Goto(menu);
                Settle();
                // Shown, with its own context active, and, where it has controls of its own, one of them selected.
                ASSERT_TRUE(StepUntil(
                    [&] {
                        const auto context = activeContext();
                        if (ui::DialogRenderer::Top() != menu || !menu->Visible() || !context ||
                            context->AvailableSelectables().empty()) {
                            return false;
                        }
                        const Ref<SceneObject> selected = events->Selected();
                        return !hasControls || (selected && selected->ActiveInHierarchy() &&
                                                context->Contains(selected->GetComponent<Selectable>()));
                    },
                    5))
                    << where << " never shows with its context, " << ui::DialogRenderer::Top()->Name() << " is on top";
                // Checks the exception list in both directions: a menu listed as having no
                // controls fails here once it gains some, and another fails if it has none.
                EXPECT_EQ(ownControls(*activeContext()) > 0, hasControls) << where;
                if (!hasControls) continue;
                // A menu's first selection is its own, not a corner's.
                EXPECT_FALSE(inBar(events->Selected())) << where << " starts on " << events->Selected()->Name();
                std::set<std::string> corners;
                for (const char* corner : {"NavRules", "NavLeaderboards", "NavOptions", "NavFriends"}) {
                    // Which corners are shown differs with the menu and the display, so the set is
                    // read from the scene. Hidden corners are not asked for in the checks that
                    // follow.
                    if (bar->Find(corner)->sceneObject().ActiveInHierarchy()) corners.insert(corner);
                }
                // Counts one for each menu walked with a corner showing, anew for each layout and
                // size. The total is checked at the end.
                if (!corners.empty()) ++menusUnderTheBar;
                // The controls level with the highest, which lead up into the bar.
                std::vector<Ref<SceneObject>> own;
                for (const auto& control : activeContext()->AvailableSelectables()) {
                    const Ref<SceneObject> object = input::ObjectOf(control);
                    if (input::IsSelectableValidForNavigation(control) && !inBar(object)) own.push_back(object);
                }
                // The highest control is the one whose centre has the greatest y, as y grows
                // upwards on the screen.
                const Rect highest = ScreenRectOf(**std::ranges::max_element(
                    own, {}, [](const Ref<SceneObject>& each) { return ScreenRectOf(*each).Center().y; }));
                std::set<const SceneObject*> topRow;
                for (const auto& each : own) {
                    const Rect area = ScreenRectOf(*each);
                    // Two controls are level if their vertical extents overlap. With the highest
                    // one reaching from 600 to 660, a control from 620 to 650 is in the top row,
                    // while one from 540 to 600 is not, since touching edges do not count.
                    if (area.y < highest.YMax() && area.YMax() > highest.y) topRow.insert(&*each);
                }
                std::set<const SceneObject*> seen;
                // A depth-first walk over everything the stick can reach from the first selection.
                // This list holds controls still to be tried and may hold one more than once.
                std::vector<Ref<SceneObject>> next{events->Selected()};
                while (!next.empty()) {
                    const Ref<SceneObject> at = next.back();
                    next.pop_back();
                    // The insertion fails for a control that was already tried, which skips
                    // duplicates. Each control is therefore pushed from once in each direction,
                    // and the walk ends even where moves lead round in circles.
                    if (!seen.insert(&*at).second) continue;
                    for (const auto& [axis, way] :
                         {std::pair(GamepadAxis::StickY, 1.0F), std::pair(GamepadAxis::StickY, -1.0F),
                          std::pair(GamepadAxis::StickX, -1.0F), std::pair(GamepadAxis::StickX, 1.0F)}) {
                        const Ref<SceneObject> reached = push(at, axis, way);
                        // A push that leaves the selection in place, or clears it, adds nothing to
                        // the walk.
                        if (reached && reached != at) next.push_back(reached);
                        // The way into the bar must not be a trap: from each corner reached, down
                        // has to lead back to a control of the menu.
                        if (inBar(at) && axis == GamepadAxis::StickY && way < 0) {
                            EXPECT_TRUE(reached && !inBar(reached)) << where << ": down from " << at->Name();
                        }
                        // Across, a row's end leads nowhere rather than up into a corner.
                        if (!inBar(at) && axis == GamepadAxis::StickX) {
                            EXPECT_FALSE(inBar(reached)) << where << ": " << (way < 0 ? "left" : "right") << " from "
                                                         << at->Name() << " leads to " << reached->Name();
                        }
                        // Asked only of the top row, and only if a corner is showing, since up has
                        // no corner to lead to otherwise.
                        if (topRow.contains(&*at) && axis == GamepadAxis::StickY && way > 0 && !corners.empty()) {
                            EXPECT_TRUE(inBar(reached)) << where << ": up from " << at->Name();
                        }
                    }
                }
                for (const std::string& corner : corners) {
                    // Corners are looked for by name among the controls walked, so a corner counts
                    // only if a chain of pushes led to it from the menu's first selection.
                    EXPECT_TRUE(std::ranges::any_of(seen, [&](const auto& each) { return each->Name() == corner; }))
                        << where << " never reaches " << corner;
                }
                // Moving about a menu leaves it where it is.
                EXPECT_EQ(ui::DialogRenderer::Top(), menu)
                    << where << " gave way to " << ui::DialogRenderer::Top()->Name();
                // Returns to the main menu between walks, so that one menu's state of selection is
                // not the start of another's.
                ui::DialogRenderer::Top()->Goto(home);
                Settle();
            }
        }
        // The message of the day has no broadcast to show.
        Logged::Take("MOTDPromotionPanel");
        Logged::Take("MoreGamesPanel");
    }
    // Keeps the walk from passing for lack of anything to check. With five walks, a total above 60
    // means more than twelve menus with corners in a walk on average; if menus stopped being found
    // or their corners vanished, this fails.
    EXPECT_GT(menusUnderTheBar, 60);
}

TEST_F(MainMenuTest, TheArrowsMoveThroughTheEntriesAsTheyLieAndFromTheTopButtonsToTheFirstRowBelow) {
    // The controls are given by their names in the scene. A row whose two names are equal expects
    // the selection to stay where it is.
    struct Case {
        const char* from;
        KeyCode key;
        const char* to;
    };
    // Signed out: Multiplayer and Solo, Rankings and SignIn, Catalog and Feedback, Options and RuleBooks.
    const Case cases[] = {
        {"News", KeyCode::DownArrow, "Solo"},
        {"Solo", KeyCode::UpArrow, "News"},
        {"Multiplayer", KeyCode::DownArrow, "Rankings"},
        {"Multiplayer", KeyCode::RightArrow, "Solo"},
        {"Rankings", KeyCode::RightArrow, "SignIn"},
        {"Feedback", KeyCode::LeftArrow, "Catalog"},
        {"RuleBooks", KeyCode::UpArrow, "Feedback"},
        {"RuleBooks", KeyCode::LeftArrow, "Options"},
        {"Multiplayer", KeyCode::UpArrow, "Notice"},
        {"Notice", KeyCode::DownArrow, "Multiplayer"},
        {"Notice", KeyCode::RightArrow, "News"},
        {"News", KeyCode::RightArrow, "News"},
    };
    // The news button wakes once news has come.
    Scenes::Find("News")->GetComponent<Toggle>()->SetInteractable(true);
    user.Press(KeyCode::DownArrow);
    Settle();
    for (const Case& each : cases) {
        const Ref<EventSystem> events = EventSystem::Current();
        // Each row sets its own starting point, so a wrong move in one row does not carry over
        // into the next.
        events->SetSelected(Scenes::Find(each.from));
        user.Press(each.key);
        Settle();
        ASSERT_TRUE(events->Selected()) << each.from;
        EXPECT_EQ(events->Selected()->Name(), each.to) << each.from;
    }
    // Before any news, up from the right of the top row of entries leads into the bar's corner above it.
    Scenes::Find("News")->GetComponent<Toggle>()->SetInteractable(false);
    EventSystem::Current()->SetSelected(Scenes::Find("Solo"));
    user.Press(KeyCode::UpArrow);
    Settle();
    ASSERT_TRUE(EventSystem::Current()->Selected());
    EXPECT_EQ(EventSystem::Current()->Selected()->Name(), "NavOptions");
}

TEST_F(MainMenuTest, UpFromTheMiddleOfAThreeWideTopRowLeadsToTheLeftCornerAsFromTheLeftOfTheRow) {
    user.Press(GamepadButton::North);
    Settle();
    // The paths are relative to the panel of the dialog and name the middle one of three controls.
    const std::pair<const char*, const char*> rows[] = {{"ConfigureGameDialog", "Humans/Three"},
                                                        {"PassAndPlayNameDialog", "Counts/ThreePlayers"}};
    for (const auto& [name, middle] : rows) {
        // Found by the name of its object, since the table holds names and not types.
        Ref<ui::DialogRenderer> dialog;
        for (const auto& each : Scenes::FindComponents<ui::DialogRenderer>()) {
            if (each->Name() == name) dialog = each;
        }
        ASSERT_TRUE(dialog) << name;
        ui::DialogRenderer::Top()->Goto(dialog);
        Settle();
        // The first corner shown of the left-hand list, and of the right-hand one, which differ here.
        const auto firstShown = [](std::initializer_list<const char*> corners) {
            for (const char* each : corners) {
                if (Scenes::Find("GlobalNav")->transform().Find(each)->sceneObject().ActiveInHierarchy()) return each;
            }
            return "";
        };
        const std::string corner = firstShown({"NavLeaderboards", "NavRules", "NavOptions", "NavFriends"});
        // If both lists gave the same corner, the test could not tell whether the move went left
        // or right. This also fails when no corner shows, because both are then empty.
        ASSERT_NE(corner, firstShown({"NavOptions", "NavFriends", "NavLeaderboards", "NavRules"})) << name;
        EventSystem::Current()->SetSelected(
            dialog->transform().Find(std::string("Content/View/Panel/") + middle)->sceneObject());
        user.Press(KeyCode::UpArrow);
        Settle();
        ASSERT_TRUE(EventSystem::Current()->Selected()) << name;
        EXPECT_EQ(EventSystem::Current()->Selected()->Name(), corner) << name;
        ui::DialogRenderer::Top()->Goto(FindOrThrow<GameSelectMenu>());
        Settle();
    }
}

TEST_F(SignedInTextTest, TheBarShowsTheSignedInNameBesideTheMainMenuClearOfItsPanel) {
    // Spans the rectangle between the first and third world corners, which lie diagonally opposite
    // each other, so that two objects can be compared whatever their parents are.
    const auto screenRect = [](const char* name) {
        const auto corners = Scenes::Find(name)->rectTransform().WorldCorners();
        return Rect::FromMinMax(Vector2(corners[0]), Vector2(corners[2]));
    };
    Prefs::Get().RememberedScreenname.Set("Ash");
    // The name was stored first, so the bar can show it from the first frame of the session.
    session().InitializeWithClient("");
    ASSERT_TRUE(StepUntil([] { return session().Initialized(); }));
    Step();
    Settle();
    const Ref<SceneObject> name = Scenes::Find("GlobalNav/Name");
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->ActiveInHierarchy());
    EXPECT_EQ(name->GetComponent<RichLabel>()->text, "Ash");
    // Both rectangles are measured after the menus have settled, since the name takes up its place
    // while they move.
    EXPECT_FALSE(screenRect("GlobalNav/Name").Overlaps(screenRect("GameSelectMenu/Content/View/Panel")));
}

TEST_F(MainMenuTest, TheNoticeButtonOpensTheMessageOfTheDayAndBackLeadsToTheMenu) {
    Tap("Notice");
    ASSERT_TRUE(StepUntil([] { return ui::DialogRenderer::IsOpen<app::BundledMOTDRenderer>(); }));
    // Without a broadcast it has no panels to show, and says so in the log.
    EXPECT_EQ(Logged::Take("MOTDPromotionPanel"), 1);
    // The second line can come some frames after the dialog opens, so the log is asked again at
    // each step until it gives up exactly one such line or the limit is reached.
    EXPECT_TRUE(StepUntil([] { return Logged::Take("MoreGamesPanel") == 1; }, 1));
    Tap("Back");
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
}

TEST_F(MainMenuTest, AGamesListErrorListsOneGameALine) {
    const auto dialog = FindOrThrow<GamesListErrorDialog>();
    dialog->WithMessage("Gone", {"First", "Second"});
    // The names are joined by line breaks, with none after the last, so two games make two lines.
    EXPECT_EQ(dialog->gameList->text, "First\nSecond");
    EXPECT_EQ(dialog->title->text, core::L::LT("error"));
    // The dialog is used again without being closed, so an empty list has to clear the names from
    // the call before.
    dialog->WithMessage("Gone", {});
    EXPECT_EQ(dialog->gameList->text, "");
    // An empty name still has its line.
    dialog->WithMessage("Gone", {"", "", "Third"});
    EXPECT_EQ(dialog->gameList->text, "\n\nThird");
}

TEST_F(MainMenuTest, EachEntryGoesToItsDialogAndThoseThatNeedAnAccountGoThroughTheSignInForm) {
    const auto menu = FindOrThrow<GameSelectMenu>();
    const auto bar = Scenes::FindComponent<GlobalNav>();
    const auto multiplayer = FindOrThrow<MultiplayerGameSelect>();
    // Makes an opener for entries that sit in the multiplayer menu: it opens that menu first and
    // then calls the given method on it. The method pointer is copied into the inner lambda,
    // because the parameter is gone by the time the opener runs.
    const auto viaMultiplayer = [&](void (MultiplayerGameSelect::*entry)()) {
        return [&, entry] {
            menu->OpenOnlineGameSelect();
            Settle();
            // An assertion that fails in here leaves this lambda only, so the entry is not called,
            // and the loop goes on to its own checks.
            ASSERT_TRUE(multiplayer->Visible());
            ((*multiplayer).*entry)();
        };
    };
    const struct {
        const char* name;
        std::function<void()> open;
        // Where the entry leads in the end. If an account is needed the dialog itself does not
        // open in this test; it is compared with the place the sign-in form goes on to.
        Ref<ui::DialogRenderer> target;
        bool signIn;
    } cases[] = {
        {"ContinueGame", [&] { menu->ContinueGame(); }, FindOrThrow<ContinueGameMenu>(), false},
        {"OpenCampaignList", [&] { menu->OpenCampaignList(); }, FindOrThrow<SinglePlayerCampaignMenu>(), false},
        {"OpenOfflineGameSelect", [&] { menu->OpenOfflineGameSelect(); }, FindOrThrow<SoloGameOpponentSelectMenu>(),
         false},
        {"OpenRules", [&] { menu->OpenRules(); }, FindOrThrow<RulesDialog>(), false},
        {"OpenFriendsList", [&] { menu->OpenFriendsList(); }, FindOrThrow<FriendListMenu>(), true},
        {"OpenLeaderboards", [&] { menu->OpenLeaderboards(); }, FindOrThrow<MarrowickLeaderboardDialogRenderer>(),
         true},
        {"bar OpenFriendsList", [&] { bar->OpenFriendsList(); }, FindOrThrow<FriendListMenu>(), true},
        {"bar GoToLeaderboards", [&] { bar->GoToLeaderboards(); }, FindOrThrow<MarrowickLeaderboardDialogRenderer>(),
         true},
        {"ContinueOnlineMatch", viaMultiplayer(&MultiplayerGameSelect::ContinueOnlineMatch),
         FindOrThrow<ContinueGameMenu>(), true},
        {"CreateFriendMatch", viaMultiplayer(&MultiplayerGameSelect::CreateFriendMatch),
         FindOrThrow<CreateFriendGame>(), true},
        {"PlayRankedMatch", viaMultiplayer(&MultiplayerGameSelect::PlayRankedMatch), FindOrThrow<RankedGameSelect>(),
         true},
    };
    for (const auto& each : cases) {
        each.open();
        Settle();
        if (each.signIn) {
            EXPECT_TRUE(ui::DialogRenderer::IsOpen<LoginForm>()) << each.name;
            EXPECT_EQ(FindOrThrow<LoginForm>()->ContinueTo(), each.target) << each.name;
        } else {
            EXPECT_TRUE(each.target->Visible()) << each.name;
        }
        // Entries lie at different depths, so back is pressed as often as needed. The bound of
        // five makes a way back that fails show up in the assertion below, with the entry's name,
        // and not as a test that hangs.
        for (int back = 0; back < 5 && !ui::DialogRenderer::IsOpen<GameSelectMenu>(); ++back) {
            user.Press(KeyCode::Escape);
            Settle();
        }
        ASSERT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>()) << each.name;
        // Empties the log after each entry, so that lines left by one do not pile up for the next.
        Logged::TakeAll();
    }
}

TEST_F(MainMenuTest, TheEntriesBecomeUsableOnlyOnceTheMenusShowHasEnded) {
    const auto menu = FindOrThrow<GameSelectMenu>();
    menu->Hide();
    Settle();
    // Switched off by hand after hiding, so that the true found at the end must come from the show
    // and is not left over from the launch.
    menu->buttonsCanvasGroup->interactable = false;
    // The routine runs up to its first wait as it starts, and the entries must still be off at
    // that point. They are looked at again once it is done.
    const RoutineHandle showing = Start(menu->Show());
    EXPECT_FALSE(menu->buttonsCanvasGroup->interactable) << "as the show starts";
    ASSERT_TRUE(StepUntil([&] { return showing->IsDone(); }));
    EXPECT_TRUE(menu->buttonsCanvasGroup->interactable);
}

TEST_F(MainMenuTest, ShowWithWaitWakesTheMenusAnimationClearsItsContinueAndShowsTheMenu) {
    const auto menu = FindOrThrow<GameSelectMenu>();
    menu->Hide();
    Settle();
    // Starts from the shipped controller so that showing and hiding work as usual, and adds the
    // one trigger that this test needs.
    std::string controller = Files::ReadAll(SourceFolder() / "assets/animators/visibility.json");
    // The searched text is 19 characters long, so exactly that input is replaced by itself and the
    // new trigger after it. If the text were not found, the replacement would throw and end the
    // test.
    controller.replace(controller.find(R"({"name": "Visible"})"), 19,
                       R"({"name": "Visible"}, {"name": "Continue", "type": "Trigger"})");
    WriteAsset("animators/menu_continue.json", controller);
    menu->animator->SetController(Resources::Load<AnimatorController>("animators/menu_continue"));
    menu->animator->SetTrigger("Continue");
    ASSERT_TRUE(menu->animator->GetBool("Continue"));
    // Put to sleep after the trigger was set, so that the routine has two things to do: wake the
    // animation and clear the trigger.
    menu->animator->sceneObject().SetActive(false);
    // No step lies between the start and the two checks, so both effects must happen before the
    // routine's first wait. The menu itself is visible only after settling.
    Start(menu->ShowWithWait());
    EXPECT_TRUE(menu->animator->sceneObject().ActiveSelf());
    EXPECT_FALSE(menu->animator->GetBool("Continue"));
    Settle();
    EXPECT_TRUE(menu->Visible());
}

TEST_F(SignedInTextTest, TheBarsAnimatorIsLoggedInWhileASessionLivesAndANameIsRemembered) {
    // A controller with one input and one state that does nothing, so the bar's flag can be read
    // without the animation of the shipped bar.
    WriteAsset(
        "animators/nav_test.json",
        R"({"type": "AnimatorController", "inputs": [{"name": "LoggedIn"}], "layers": [{"states": [{"name": "Still"}]}]})");
    // A second bar built for the test, wired to the animator on its own object. It follows the
    // same session and preferences as the one in the scene.
    const auto bar =
        Build(R"({"Animator": {"controller": "animators/nav_test"}, "GlobalNav": {"animator": ".:Animator"}})")
            ->GetComponent<GlobalNav>();
    const struct {
        const char* name;
        bool session;
        bool loggedIn;
    } rows[] = {{"Ann", false, false}, {"Ann", true, true}, {"", true, false}, {"Ann", false, false}};
    for (const auto& [name, live, loggedIn] : rows) {
        SCOPED_TRACE(std::string(name) + (live ? " signed in" : " signed out"));
        Prefs::Get().RememberedScreenname.Set(std::string(name));
        if (live && !session().Initialized()) {
            session().InitializeWithClient("");
            ASSERT_TRUE(StepUntil([] { return session().Initialized(); }));
        } else if (!live) {
            session().Terminate(net::DisconnectReasons::Error);
        }
        Step();
        EXPECT_EQ(bar->animator->GetBool("LoggedIn"), loggedIn);
    }
}

// Adds one question-and-answer round to the launched menus. The round starts the waiting routine,
// makes sure that it is still waiting once the dialog has settled, lets the caller act, and then
// expects it to be done.
class ConfirmOrCancelTest : public MainMenuTest {
protected:
    /// Asks, and answers with what the player does.
    std::optional<bool> ask(const std::function<void()>& answer) {
        const auto dialog = FindOrThrow<ConfirmOrCancelDialog>();
        dialog->WithMessage("Leave?");
        const RoutineHandle waiting = Start(dialog->ShowUntilResolved());
        Settle();
        EXPECT_FALSE(waiting->IsDone());
        answer();
        Settle();
        EXPECT_TRUE(waiting->IsDone());
        // Read only after the routine has ended: true means confirmed and false cancelled, while
        // an empty value would mean that it ended without an answer.
        return dialog->Result;
    }
};

TEST_F(ConfirmOrCancelTest, TheAnswerIsTheButtonTappedAndClosingUnansweredCancels) {
    EXPECT_EQ(ask([&] { Tap("Confirm"); }), true);
    EXPECT_EQ(ask([&] { Tap("Cancel"); }), false);
    // The last two ways give no answer by a button. They must still end the wait and count as
    // false, or the code waiting for the answer would wait on.
    EXPECT_EQ(ask([&] { user.Press(KeyCode::Escape); }), false);
    EXPECT_EQ(ask([&] { FindOrThrow<ConfirmOrCancelDialog>()->Hide(); }), false);
}

TEST_F(ConfirmOrCancelTest, CaptionsDefaultToConfirmAndCancel) {
    const auto dialog = FindOrThrow<ConfirmOrCancelDialog>();
    // The message may be a localization key or plain words. This key is shown translated, while
    // "Plain words" further down has no translation and is shown as it is.
    dialog->WithMessage("menus.main.title");
    Start(dialog->Show());
    Settle();
    EXPECT_EQ(dialog->message->text, core::L::LT("menus.main.title"));
    EXPECT_EQ(dialog->confirmButtonLabel->text, "Confirm");
    EXPECT_EQ(dialog->cancelButtonLabel->text, "Cancel");
    Tap("Cancel");
    // The captions are looked up in the same way: "menus.back" becomes "Back", and "Stay" is shown
    // unchanged. The first showing has left its default captions behind, and these must replace
    // them.
    dialog->WithMessage("Plain words", "menus.back", "Stay");
    Start(dialog->Show());
    Settle();
    EXPECT_EQ(dialog->message->text, "Plain words");
    EXPECT_EQ(dialog->confirmButtonLabel->text, "Back");
    EXPECT_EQ(dialog->cancelButtonLabel->text, "Stay");
    Tap("Cancel");
    // The scene's trigger wakes a dialog that sleeps, and shows it.
    dialog->sceneObject().SetActive(false);
    dialog->Event_Show();
    Settle();
    EXPECT_TRUE(dialog->Visible());
    EXPECT_TRUE(dialog->animator->sceneObject().ActiveInHierarchy()) << "on screen, not only marked as showing";
    // The dialog was cancelled in the showing before, so an empty result here means that a new
    // showing forgets the old answer.
    EXPECT_FALSE(dialog->Result.has_value());
    Tap("Confirm");
    EXPECT_EQ(dialog->Result, true);
}

TEST(ActivateWithIntPrefDefinitionTest, EachPatternComparesTheStoredValue) {
    struct Case {
        pattern comparison;
        int value;
        // The expected results for the stored values 4, 5 and 6, which lie just below, at and just
        // above the 5 that the rows compare with.
        bool below, equal, above;
    };
    for (const Case& each :
         {Case{pattern::equals, 5, false, true, false}, Case{pattern::greaterThan, 5, false, false, true},
          Case{pattern::lessThan, 5, true, false, false}, Case{pattern::greaterThanOrEqual, 5, false, true, true},
          Case{pattern::lessThanThanOrEqual, 5, true, true, false}}) {
        // The stored value comes before the one it is compared with. With lessThan, 4 against 5
        // matches; were the two exchanged, 5 against 4 would not.
        EXPECT_EQ(ActivateWithIntPrefDefinition::Matches(each.comparison, 4, each.value), each.below);
        EXPECT_EQ(ActivateWithIntPrefDefinition::Matches(each.comparison, 5, each.value), each.equal);
        EXPECT_EQ(ActivateWithIntPrefDefinition::Matches(each.comparison, 6, each.value), each.above);
    }
    // An unknown pattern matches nothing, not even two equal numbers.
    EXPECT_FALSE(ActivateWithIntPrefDefinition::Matches(static_cast<pattern>(9), 5, 5));
}

// Works on the bare engine without launching the menus, so each test creates the objects it needs
// and registers the component types that it defines here.
class SmallWidgetsTest : public EngineTest {};

/// A button whose saved game the test sets.
class SavedGameButton final : public ButtonSaveIcon {
public:
    static void Describe(Type<SavedGameButton>& type) { type.Base<ButtonSaveIcon>(); }

    bool hasSavedGame() override { return saved; }

    bool saved = false;
};

TEST_F(SmallWidgetsTest, TheSaveIconShowsWhileItsButtonHasASavedGame) {
    Types::Register<SavedGameButton>();
    const auto icon = NewObject("Icon");
    const auto holder = NewObject("Continue");
    // Asleep while the button is added and given its icon, so that the first time it wakes its
    // fields are already set.
    holder->SetActive(false);
    const auto button = holder->AddComponent<SavedGameButton>();
    button->icon = icon;
    for (const bool saved : {true, false}) {
        // The answer is changed while the holder sleeps, and waking it must bring the icon up to
        // date. Starting with true and going on to false tests both showing and hiding.
        button->saved = saved;
        holder->SetActive(true);
        EXPECT_EQ(icon->ActiveSelf(), saved);
        holder->SetActive(false);
    }
}

/// An edition's main menu, with ways of its own to the games in progress and to a game against the computer.
class EditionMenu final : public GameSelectMenu {
public:
    static void Describe(Type<EditionMenu>& type) { type.Base<GameSelectMenu>(); }

    // These two overrides note the call and open nothing, so the test can tell them from the base
    // menu's own ways, which would look for dialogs that are not there.
    void ContinueGame() override { opened.emplace_back("own games in progress"); }
    void OpenOfflineGameSelect() override { opened.emplace_back("own opponents"); }

    std::vector<std::string> opened;
};

TEST_F(SmallWidgetsTest, AnEditionsMainMenuTakesTheEntriesToItsOwnGamesInProgressAndOpponents) {
    Types::Register<EditionMenu>();
    const auto holder = NewObject("Menu");
    // The holder stays asleep for the whole test, because the menu has none of the scene's objects
    // it is normally wired to.
    holder->SetActive(false);
    const auto menu = holder->AddComponent<EditionMenu>();
    // As the scene's entry buttons call them, by the operations the base menu describes.
    for (const char* entry : {"ContinueGame", "OpenOfflineGameSelect"}) {
        // The operation is looked up on the base type and given the address of the base part of
        // the object, as it expects. The call reaches the edition's override only because the
        // method is virtual.
        TypeOf<GameSelectMenu>().FindOperation(entry)->Write(&static_cast<GameSelectMenu&>(*menu), [](void*) {});
    }
    EXPECT_THAT(menu->opened, ::testing::ElementsAre("own games in progress", "own opponents"));
}

TEST_F(SmallWidgetsTest, AnAbsentPreferenceComparesAsZero) {
    const auto target = NewObject("Target");
    auto holder = NewObject("Holder");
    holder->SetActive(false);
    const auto shower = holder->AddComponent<ActivateWithIntPrefDefinition>();
    shower->prefKey = "gamesPlayed";
    // The number to compare with is left at its default. The preference has not been written yet,
    // and the match with the target shown means that it reads as 0.
    shower->matchPattern = pattern::equals;
    shower->activeTarget = target;
    holder->SetActive(true);
    EXPECT_TRUE(target->ActiveSelf());
    holder->SetActive(false);
    // With 3 stored, equality no longer holds. The holder is switched off and on around the change
    // because the comparison is made as it wakes, and the target must then be hidden.
    Preferences::SetInt("gamesPlayed", 3);
    holder->SetActive(true);
    EXPECT_FALSE(target->ActiveSelf());
}

TEST_F(MainMenuTest, AddressesOpenInTheBrowserAndTheStoreUnlessEmpty) {
    const auto button = Add<OpenURLButton>();
    // An empty address must open nothing: the list checked at the end holds two addresses for the
    // three requests made.
    button->OpenMoreInfoUrl("");
    button->OpenMoreInfoUrl("https://example.invalid/rules");
    // Opening the store runs as a routine, which gets two steps to finish. The package name
    // becomes the id in a market address, the scheme of the Android store.
    Start(std::make_shared<OpenPlatformStore>("com.example.nectra"));
    Step(2);
    EXPECT_THAT(device->openedAddresses,
                ::testing::ElementsAre("https://example.invalid/rules", "market://details?id=com.example.nectra"));
}

}  // namespace
}  // namespace kvr::testing
