/*
 * Checks what the menus do when the lobby session ends, and how a sign-in looks for a live match
 * to return to. The fixture launches the menus against local peers for sign-in, platform, lobby
 * and games; signIn goes through the real form, openGamesInProgress puts a watched dialog on top,
 * and lose ends the session and waits for any sign-in that follows. The outcome depends on three
 * things: the dialog that is open, the reason for the loss and whether the sign-in is remembered.
 * Either the session returns silently, an alert gives the reason, or nothing is shown.
 */
#include <gmock/gmock.h>

#include "app/preferences/prefs.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/types/type_registry.h"
#include "match/model/match_model.h"
#include "menus/account/live_game_check.h"
#include "menus/account/login_form.h"
#include "menus/continue/continue_game_menu.h"
#include "menus/lobby/game_lobby.h"
#include "menus/lobby/ranked_game_select.h"
#include "menus/main/disconnected_alert.h"
#include "menus/main/game_select_menu.h"
#include "online/lobby/lobby_session_provider.h"
#include "online/platform/json_helper.h"
#include "online/platform/platform_provider.h"
#include "support/engine/http_server.h"
#include "support/engine/tap_targets.h"
#include "support/engine/web_socket_server.h"
#include "support/logged.h"
#include "support/menus/menus_test.h"
#include "support/net/session_test.h"
#include "support/online/platform_test.h"
#include "support/online/test_lobby.h"
#include "ui/dialogs/spinner.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using core::Finder::FindOrThrow;
using ui::DialogRenderer;

// Compared as a prefix, so that requests with a query after it are found too.
constexpr const char* LiveGamePath = "/checkforreconnectablelivegame";

/// Signs in through the form against the platform's peers, with a game service that has no games.
class SessionLossTest : public MenusTest {
protected:
    void SetUp() override {
        // The token is kept by the class and not by an object of this fixture, so one from an
        // earlier test could otherwise still be there.
        online::PlatformProvider::ClearToken();
        // The peers are members and already listening, so their addresses can be written into the
        // settings. The social service gets the platform's address without its last four
        // characters, the length of "Plon". Notifications and challenges get an empty address.
        LaunchShippedMenus(
            "PlatformAuthURL = " + auth.Url("") +
                "\nSocialService = " + platform.Url().substr(0, platform.Url().size() - std::string("Plon").size()) +
                "\nLobbyURL = " + lobby.Url() + "\nNotificationURL = \nChallengeURL = \nGameURL = " + games.Url(),
            lobby.Trusted());
    }

    // Expects the main menu on top and leaves it there, with the session up. A failed assertion
    // ends only this helper, and the test goes on.
    void signIn() {
        Tap("SignIn");
        Tap("Email");
        user.Type("ada@example.invalid");
        Tap("Password");
        user.Type("secret1");
        // The same name as the first tap, but now it is the form's button, which submits.
        Tap("SignIn");
        ASSERT_TRUE(WaitFor([] { return session().Initialized(); }));
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
        Settle();
    }

    // Needs the main menu on top and a game list that isn't empty, which the default answer
    // provides.
    void openGamesInProgress() {
        Tap({"Multiplayer", "ContinueOnline"});
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ContinueGameMenu>(); }));
        Settle();
    }

    /// Ends the lobby session as the lobby's loss would, and lets what follows run.
    void lose(net::DisconnectReasons reason) {
        session().Terminate(reason);
        // A silent sign-in needs time to start. Without this step the wait below could find no
        // command yet and pass before the sign-in had begun.
        StepFor(1);
        // No command means that nothing was tried, a completed one that the try is over; both end
        // the wait.
        ASSERT_TRUE(WaitFor([] {
            return !FindOrThrow<LoginForm>()->CurrentLoginCommand ||
                   FindOrThrow<LoginForm>()->CurrentLoginCommand->Completed();
        }));
        Settle();
    }

    static online::LobbySessionProvider& session() { return *FindOrThrow<online::LobbySessionProvider>(); }

    // Returns copies in the order of arrival, so the result stays as it is while further requests
    // come in.
    std::vector<ReceivedRequest> asked(const std::string& path) const {
        std::vector<ReceivedRequest> found;
        for (const ReceivedRequest& request : games.Requests()) {
            if (request.target.starts_with(path)) found.push_back(request);
        }
        return found;
    }

    // Must stay the first of the peers: those below take their certificates from its authority
    // while they are being constructed, and members are constructed in the order of declaration.
    TestLobby lobby;
    HttpServer auth{HttpAnswer{.body = online::JsonHelper::Serialize(*AdaToken())},
                    ServerTls{.identity = lobby.Authority().Issue()}};
    PlatformPeer platform{lobby.Authority()};
    // A test may replace this to script the game service. Until then the check for a live game
    // gets a 404, which counts as no game. It stands before the server that calls it, so it is
    // also destroyed after it.
    std::function<HttpAnswer(const ReceivedRequest&)> answer = [](const ReceivedRequest& request) {
        // One game to continue, or the multiplayer menu would offer no way to the games in progress.
        return request.target.starts_with("/getgames") ? HttpAnswer{.body = WithGuids(R"([{"gameID":#9,"names":[]}])")}
                                                       : HttpAnswer{.status = 404};
    };
    // Goes through the member on each request and doesn't copy it, so a new answer holds from the
    // next request on.
    HttpServer games{[this](const ReceivedRequest& request) { return answer(request); },
                     ServerTls{.identity = lobby.Authority().Issue()}};
};

TEST_F(SessionLossTest, ASignInLooksForALiveGameWithItsNewTokenAndAnAnswerOfNoGameEndsQuietly) {
    signIn();
    ASSERT_EQ(asked(LiveGamePath).size(), 1);
    // Read only after the count was asserted, since an empty result has no element 0. The request
    // is copied because the vector is a temporary.
    const ReceivedRequest check = asked(LiveGamePath)[0];
    EXPECT_EQ(check.method, "GET");
    EXPECT_EQ(check.target, std::string(LiveGamePath) + "?client=plon");
    // The check carries the token that this sign-in has just brought, since set-up cleared the one
    // before.
    EXPECT_EQ(check.headers.Find("kvr_platform_token"), online::PlatformProvider::TokenString());

    // Replies that name no match, each in its own way. For all of them the command must still end
    // as a success, or a sign-in would fail over a game that isn't there.
    const std::pair<const char*, HttpAnswer> answers[] = {
        {"an error", HttpAnswer{.status = 500}},
        {"null", HttpAnswer{.body = "null"}},
        {"no JSON", HttpAnswer{.body = "<html>"}},
        {"a session without a game", HttpAnswer{.body = R"({"PlayerSessionId": "p1"})"}},
        {"a cut", HttpAnswer{.body = "{}", .cutAfter = 0}},
    };
    for (const auto& [name, reply] : answers) {
        // The reply is captured by value, because the handler stays in the member after this turn
        // of the loop has ended.
        answer = [reply](const ReceivedRequest&) { return reply; };
        EXPECT_TRUE(RunToEnd(std::make_shared<CheckForReconnectableLiveGameCommand>(games.Url(), "the token", "plon")))
            << name;
        // The command sends the token it was constructed with, not the one from the sign-in.
        EXPECT_EQ(games.Requests().back().headers.Find("kvr_platform_token"), "the token") << name;
    }
    EXPECT_TRUE(session().Initialized());
}

/// A lobby screen of an edition, which makes the rejoin its own way.
class RejoiningLobby final : public Component, public ILiveMatchEntry {
public:
    static void Describe(Type<RejoiningLobby>& type) { type.Base<Component>(); }

    // Fails the test, yet returns a command that completes, so that the caller can go on and the
    // failure is reported as this one.
    commands::FailableCommandPtr JoinOnlineMatch(std::shared_ptr<net::KVRGameSession>, const std::string&) override {
        ADD_FAILURE() << "a reconnect is no join";
        return std::make_shared<Rejoined>();
    }
    // Notes the seat and the scenario as one string, for instance "player-7 Default", and ends at
    // once without a connection.
    commands::FailableCommandPtr ReconnectToLiveMatch(std::shared_ptr<net::KVRPlayerSession> playerSession,
                                                      const std::string& scenario) override {
        asked.push_back(playerSession->PlayerSessionId + " " + scenario);
        return std::make_shared<Rejoined>();
    }

    std::vector<std::string> asked;

private:
    struct Rejoined final : commands::FailableCommand {
        Routine execute() override { co_return; }
    };
};

// Runs the same check against the menus' own lobby screen, a replacement and none at all, and
// counts how many connections reach a match server. There is no sign-in here: the command gets its
// address and token directly.
TEST_F(SessionLossTest, AnAnswerThatNamesALiveMatchRejoinsItWithTheSeatItNamesThroughTheLobbyWhereThereIsOne) {
    const std::string game = "00000000-0000-0000-0000-00000000000c";
    // The edition's match model names the match server's path.
    Add<match::MatchModel>()->socketGameID = "Live-Path";
    // The server's handler shares the two lists with the test, so both sides take the lock. All
    // three are declared before the server, which puts their destruction after its own.
    std::mutex mutex;
    std::vector<std::string> paths, firsts;
    WebSocketServer match(
        [&](WebSocketPeer& peer) {
            // A peer that leaves without a frame is noted with an empty string, so the two lists
            // keep the same length.
            const std::optional<std::string> frame = peer.Receive();
            const std::lock_guard lock(mutex);
            paths.push_back(peer.request.target);
            firsts.push_back(frame.value_or(""));
        },
        ServerTls{.identity = lobby.Authority().Issue()});
    // Counts connections that have sent a frame or closed. It takes the lock itself, so it must
    // not be called while the lock is held.
    const auto rejoins = [&] {
        const std::lock_guard lock(mutex);
        return paths.size();
    };
    // Names the seat and the address of the match server above, whose port is known only once it
    // has been constructed.
    const std::string seat = R"({"PlayerSessionId": "player-7", "GameSession": {"GameSessionId": "arn:fleet/)" + game +
                             R"(", "IpAddress": "127.0.0.1", "Port": )" + std::to_string(match.Port()) + "}}";
    // Varies only the status, so that a different outcome for 200 and 500 can't come from the
    // body.
    const auto check = [&](int status) {
        answer = [seat, status](const ReceivedRequest&) { return HttpAnswer{.status = status, .body = seat}; };
        return RunToEnd(std::make_shared<CheckForReconnectableLiveGameCommand>(games.Url(), "the token", "plon"));
    };
    // The menus' own lobby screen.
    ASSERT_TRUE(check(200));
    // The command may end before the match server has noted the connection, so the count is waited
    // for.
    ASSERT_TRUE(WaitFor([&] { return rejoins() == 1; }));
    {
        // Held in a block of its own, because the later calls of rejoins take the same lock.
        const std::lock_guard lock(mutex);
        // Over TLS the match is reached at the join's path.
        EXPECT_EQ(paths[0], "/Live-Path");
        EXPECT_THAT(firsts[0], ::testing::HasSubstr(R"("name":"ReJoinGameSession")"));
        EXPECT_THAT(firsts[0], ::testing::HasSubstr("player-7"));
    }
    // An error answer names no match, whatever its body says.
    EXPECT_TRUE(check(500));
    // Gives an unwanted rejoin time to arrive; checked at once, the count would be 1 in either
    // case.
    StepFor(0.5F);
    EXPECT_EQ(rejoins(), 1);

    // Another lobby screen makes the rejoin itself; with none, the check fails and rejoins nothing.
    FindOrThrow<RankedGameSelect>()->sceneObject().SetActive(false);
    // The type is registered before an object of it is added. The menus' screen was switched off
    // first, which leaves this one as the lobby to be found.
    Types::Register<RejoiningLobby>();
    const auto other = Add<RejoiningLobby>();
    EXPECT_TRUE(check(200));
    EXPECT_THAT(other->asked, ::testing::ElementsAre("player-7 Default"));
    // With this object gone and the menus' screen still inactive, no lobby is left to find.
    Destroy(other->sceneObject());
    EXPECT_FALSE(check(200));
    EXPECT_EQ(Logged::Take("Could not find"), 1);
    StepFor(0.5F);
    EXPECT_EQ(rejoins(), 1);
}

TEST_F(SessionLossTest, ALostSessionInTheGamesInProgressSignsInAgainOrSaysWhy) {
    signIn();
    // The sign-in through the form has already made requests, so the later counts are compared
    // with this one.
    const std::size_t signIns = auth.Requests().size();
    openGamesInProgress();

    // The remembered credentials bring the session back, and nothing is said.
    lose(net::DisconnectReasons::Error);
    ASSERT_TRUE(WaitFor([] { return session().Initialized(); }));
    // One request more and not just some more: the silent sign-in must not be repeated.
    EXPECT_EQ(auth.Requests().size(), signIns + 1);
    // The alert could come late, so a second passes before its absence is checked.
    StepFor(1);
    EXPECT_FALSE(DialogRenderer::IsOpen<DisconnectedMenuAlert>());

    // Another device took the account: no new sign-in, and the reason.
    lose(net::DisconnectReasons::DuplicateLogin);
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<DisconnectedMenuAlert>(); }));
    // The same count as after the first loss, which shows that the duplicate login started no
    // further sign-in.
    EXPECT_EQ(auth.Requests().size(), signIns + 1);
    EXPECT_EQ(FindOrThrow<DisconnectedMenuAlert>()->reason->text, core::L::LT("disconnect.duplicateLogin"));
    Tap("Ok");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
    // The remembered sign-in keeps its name for the next silent sign-in, which does not write it again; but with no
    // session the menu offers to sign in and names nobody as signed in.
    EXPECT_FALSE(app::Prefs::Get().RememberedScreenname.Get().value_or("").empty());
    Settle();
    EXPECT_TRUE(TapPointOf("SignIn"));
    EXPECT_EQ(FindOrThrow<GameSelectMenu>()->usernameField->text, "");
    EXPECT_FALSE(FindOrThrow<GameSelectMenu>()->username->ActiveSelf());
}

TEST_F(SessionLossTest, ASignInAgainWhoseLobbyNeverRegistersSaysWhyAfterTheSignInNotAfterTheLobbyGivesUp) {
    signIn();
    const std::size_t signIns = auth.Requests().size();
    Tap({"Multiplayer", "Lobby"});
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<RankedGameSelect>(); }));
    // A lobby that takes the connection and never answers it.
    const HttpServer silent(HttpAnswer{.body = "never whole", .stallAfter = 0});
    app::Prefs::Get().LobbyURL.SetWithoutSave("ws://" + silent.Url("/").substr(std::string("http://").size()));
    // Ends the session directly and not through lose, which would first wait for the login command
    // to end, before the alert is looked for.
    session().Terminate(net::DisconnectReasons::Timeout);
    // A longer limit than elsewhere, since a sign-in and a lobby that doesn't answer both come
    // before the alert.
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<DisconnectedMenuAlert>(); }, 35));
    EXPECT_EQ(auth.Requests().size(), signIns + 1);
    // The reason shown is that of the first loss, although a second attempt has failed since.
    EXPECT_EQ(FindOrThrow<DisconnectedMenuAlert>()->reason->text, core::L::LT("disconnect.timeout"));
    EXPECT_FALSE(session().Initialized());
}

TEST_F(SessionLossTest, OverTheLobbyTheAlertHoldsBackTheBarsCornersAndTheBackKeyLeadsWhereOkDoes) {
    signIn();
    // Without it the loss would be met by a silent sign-in, and the alert under test would not
    // come up.
    app::Prefs::Get().RememberAutoLogin.Set(false);
    const auto tappable = [](const char* corner) { return TapPointOf(corner).has_value(); };
    const char* const corners[] = {"NavRules", "NavLeaderboards", "NavOptions", "NavFriends"};
    // Shows that the corners can be tapped before the loss; otherwise finding them closed under
    // the alert would prove nothing.
    for (const char* corner : corners) ASSERT_TRUE(tappable(corner)) << corner;
    Tap({"Multiplayer", "Lobby"});
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<RankedGameSelect>(); }));
    lose(net::DisconnectReasons::Timeout);
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<DisconnectedMenuAlert>(); }));
    Settle();
    ASSERT_FALSE(DialogRenderer::IsOpen<RankedGameSelect>());
    // The spinner of the list that never came goes with the lobby, and leaves the alert open to taps.
    EXPECT_FALSE(FindOrThrow<ui::WuxSpinner>()->Animator->GetBool("Visible"));
    EXPECT_TRUE(TapPointOf("Ok"));
    // Its connection went with it, so that the lobby's next show opens one with the sign-in of then.
    EXPECT_FALSE(FindOrThrow<RankedGameSelect>()->Socket());
    // Alone on the screen, the alert still waits for its answer: a corner would leave it behind another screen.
    for (const char* corner : corners) EXPECT_FALSE(tappable(corner)) << corner;

    // The lobby behind it has lost its session, so back is no way back to it.
    user.Press(KeyCode::Escape);
    // Escape has to end where Ok does in the other tests: at the main menu, with neither the alert
    // nor the lobby open.
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
    Settle();
    EXPECT_FALSE(DialogRenderer::IsOpen<DisconnectedMenuAlert>());
    EXPECT_FALSE(DialogRenderer::IsOpen<RankedGameSelect>());
    // The corners were held back only as long as the alert stood, so each of them must answer
    // again.
    for (const char* corner : corners) EXPECT_TRUE(tappable(corner)) << corner;
    // Nothing remembered signs the player in again, so the menus no longer say who is signed in.
    EXPECT_EQ(FindOrThrow<GameSelectMenu>()->usernameField->text, "");
    EXPECT_FALSE(FindOrThrow<GameSelectMenu>()->username->ActiveSelf());
    EXPECT_EQ(Scenes::FindComponent<GlobalNav>()->username->text, "");
    EXPECT_TRUE(TapPointOf("SignIn"));
}

/// A dialog that stands at the top and then goes, as none of the menus' own does.
class PassingDialog final : public ui::DialogRenderer {
public:
    static void Describe(Type<PassingDialog>& type) { type.Base<ui::DialogRenderer>(); }
};

TEST_F(SessionLossTest, TheAlertGoesFromTheTopDialogAndWithoutOneIsNotShown) {
    signIn();
    openGamesInProgress();
    // Turned off after the sign-in, so that the loss below leads to the alert's path and not to a
    // new session.
    app::Prefs::Get().RememberAutoLogin.Set(false);
    Types::Register<PassingDialog>();
    const auto passing = Add<PassingDialog>();
    // The dialog is built in code and not taken from a scene, so its animator has to be supplied
    // by hand.
    passing->animator = passing->sceneObject().AddComponent<Animator>();
    commands::CommandUtil::Execute(passing->Show());
    // The loss must be preceded by this dialog really being on top; destroying it earlier would
    // leave the games in progress there.
    ASSERT_TRUE(StepUntil([&] { return DialogRenderer::Top() == Ref<DialogRenderer>(passing); }, 1));
    Destroy(passing->sceneObject());
    // Lets a step pass after the destruction before the top is read, which must then be empty even
    // though the games in progress were opened below.
    Step();
    ASSERT_FALSE(DialogRenderer::Top());
    lose(net::DisconnectReasons::Timeout);
    StepFor(1);
    EXPECT_FALSE(DialogRenderer::IsOpen<DisconnectedMenuAlert>());
    // The alert had no dialog to start from, which is logged once and doesn't end the menus. What
    // else was logged is then cleared.
    EXPECT_EQ(Logged::Take("MissingReference"), 1);
    Logged::TakeAll();
}

TEST_F(SessionLossTest, ASignOutOrALossElsewhereInTheMenusShowsNothing) {
    signIn();
    app::Prefs::Get().RememberAutoLogin.Set(false);
    lose(net::DisconnectReasons::Timeout);
    // The main menu is on top here and not a watched screen, so the loss passes without an alert.
    StepFor(1);
    EXPECT_FALSE(DialogRenderer::IsOpen<DisconnectedMenuAlert>());

    // Opens a new session with the token at hand, without the form; the next loss needs a live
    // session to end.
    session().InitializeWithClient("plon");
    ASSERT_TRUE(WaitFor([] { return session().Initialized(); }));
    openGamesInProgress();
    // Now a watched screen is open, so it is the reason alone that keeps the alert away: the
    // player signed out on purpose.
    lose(net::DisconnectReasons::Logout);
    StepFor(1);
    EXPECT_FALSE(DialogRenderer::IsOpen<DisconnectedMenuAlert>());

    // The live lobby is watched too.
    session().InitializeWithClient("plon");
    ASSERT_TRUE(WaitFor([] { return session().Initialized(); }));
    Tap("Back");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
    Tap({"Multiplayer", "Lobby"});
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<RankedGameSelect>(); }));
    lose(net::DisconnectReasons::Error);
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<DisconnectedMenuAlert>(); }));
    // The text follows the reason: Error reads as a server error here, and Timeout has its own
    // text below.
    EXPECT_EQ(FindOrThrow<DisconnectedMenuAlert>()->reason->text, core::L::LT("disconnect.serverError"));
    Tap("Ok");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
    EXPECT_FALSE(DialogRenderer::IsOpen<GameLobby>());
    session().InitializeWithClient("plon");
    ASSERT_TRUE(WaitFor([] { return session().Initialized(); }));
    openGamesInProgress();

    // Without the remembered credentials the alert says why.
    session().InitializeWithClient("plon");
    ASSERT_TRUE(WaitFor([] { return session().Initialized(); }));
    lose(net::DisconnectReasons::Timeout);
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<DisconnectedMenuAlert>(); }));
    EXPECT_EQ(FindOrThrow<DisconnectedMenuAlert>()->reason->text, core::L::LT("disconnect.timeout"));
}

// Drives the alert once for each reason and compares its label with the text that was there
// before.
TEST_F(SessionLossTest, AnUnknownReasonHasItsOwnTextAndOtherReasonsLeaveTheLabelAsItIs) {
    signIn();
    app::Prefs::Get().RememberAutoLogin.Set(false);
    const auto label = [] { return FindOrThrow<DisconnectedMenuAlert>()->reason->text; };
    // A text that no reason produces, so that a label left alone can be told from one written
    // anew.
    FindOrThrow<DisconnectedMenuAlert>()->reason->SetText("as it was");
    // The order matters: the reasons that leave the label alone come first, since UNKNOWN
    // overwrites it and nothing puts the old text back.
    const std::pair<net::DisconnectReasons, std::string> reasons[] = {
        {net::DisconnectReasons::DataError, "as it was"},
        {net::DisconnectReasons::ReadNull, "as it was"},
        {net::DisconnectReasons::UNKNOWN, core::L::LT("disconnect.defaultReason")},
    };
    for (const auto& [reason, text] : reasons) {
        SCOPED_TRACE(text);
        // On the first turn the session from signIn is still up; on the later ones the turn before
        // has ended it.
        if (!session().Initialized()) session().InitializeWithClient("plon");
        ASSERT_TRUE(WaitFor([] { return session().Initialized(); }));
        openGamesInProgress();
        lose(reason);
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<DisconnectedMenuAlert>(); }));
        EXPECT_EQ(label(), text);
        Tap("Ok");
        // Ok leads back to the main menu, where the next turn's openGamesInProgress has to start.
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
        Settle();
    }
}

TEST_F(SessionLossTest, AMenusSceneWithoutTheGamesInProgressFailsTheAlertsCheckAsALookup) {
    signIn();
    app::Prefs::Get().RememberAutoLogin.Set(false);
    // Removes the dialog that the alert's check looks for, as in an edition whose menus don't have
    // it.
    Destroy(FindOrThrow<ContinueGameMenu>()->sceneObject());
    Step();
    lose(net::DisconnectReasons::Timeout);
    StepFor(1);
    EXPECT_FALSE(DialogRenderer::IsOpen<DisconnectedMenuAlert>());
    // The failed lookup is logged once under the dialog's name, and the alert stays closed. The
    // remaining entries are then cleared.
    EXPECT_EQ(Logged::Take("Could not find ContinueGameMenu"), 1);
    Logged::TakeAll();
}

}  // namespace
}  // namespace kvr::testing
