#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/preferences/prefs.h"
#include "app/scenes/exit_application.h"
#include "core/errors/error_info.h"
#include "core/localization/l.h"
#include "core/platform/player_prefs.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/device/application.h"
#include "engine/time/time.h"
#include "menus/account/eula_renderer.h"
#include "menus/account/login_form.h"
#include "menus/account/password_dialogs.h"
#include "menus/catalog/catalog_dialog.h"
#include "menus/friends/friend_list.h"
#include "menus/main/game_select_menu.h"
#include "menus/options/options_menus.h"
#include "menus/progress/offline_challenges.h"
#include "menus/widgets/small_widgets.h"
#include "net/notifications/notifications.h"
#include "net/session/session_provider.h"
#include "online/lobby/lobby_session_provider.h"
#include "online/platform/json_helper.h"
#include "online/platform/online_tls.h"
#include "support/engine/tap_targets.h"
#include "support/menus/menus_test.h"
#include "support/menus/recorded_analytics.h"
#include "support/net/session_test.h"
#include "support/online/platform_test.h"
#include "support/online/test_lobby.h"
#include "support/playmat/screens.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/spinner.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using app::Prefs;
using core::Finder::FindOrThrow;
using ui::DialogRenderer;

struct ExitDenier final : Tracked, core::IRequestHandler<app::ExitApplicationRequest> {
    Routine Handle(std::shared_ptr<app::ExitApplicationRequest> request) override {
        request->Deny();
        co_return;
    }
};

class LoginTest : public MenusTest {
protected:
    void SetUp() override {
        online::PlatformProvider::ClearToken();
        launch();
    }

    void TearDown() override {
        hold = false;
        silentLobby.reset();
        MenusTest::TearDown();
    }

    void launch(const std::string& challenges = "", std::optional<std::string> lobbyAddress = std::nullopt) {
        LaunchShippedMenus("PlatformAuthURL = " + auth.Url("") + "\nSocialService = " +
                               platform.Url().substr(0, platform.Url().size() - std::string("Plon").size()) +
                               "\nLobbyURL = " + lobbyAddress.value_or(lobby.Url()) +
                               "\nNotificationURL = \nChallengeURL = " + challenges + "\n",
                           lobby.Trusted());
    }

    /// Waits for the form, types into it and taps sign-in.
    void signIn(const std::string& email, const std::string& password) {
        Tap("SignIn");
        ASSERT_TRUE(DialogRenderer::IsOpen<LoginForm>());
        Tap("Email");
        user.Type(email);
        Tap("Password");
        user.Type(password);
        Tap("SignIn");
    }

    /// Starts again against a lobby that takes the connection and never answers it, so that a sign-in brings no
    /// session.
    void relaunchWithASilentLobby() {
        silentLobby.emplace(HttpAnswer{.body = "never whole", .stallAfter = 0});
        Restart();
        launch("", "ws://" + silentLobby->Url("/").substr(std::string("http://").size()));
    }

    /// Signs in as Ada at the form against a lobby that never answers: her account is held, but no session comes.
    void signInWithoutASession() {
        relaunchWithASilentLobby();
        signIn("ada@example.invalid", "secret1");
        ASSERT_TRUE(WaitFor([this] { return auth.Requests().size() == 1; }));
        ASSERT_TRUE(StepUntil([] { return !form().Visible() && DialogRenderer::IsOpen<GameSelectMenu>(); }, 20));
        Settle();
    }

    static bool signedIn() { return FindOrThrow<net::SessionProvider>()->Initialized(); }
    static std::string signedInText() { return FindOrThrow<GameSelectMenu>()->usernameField->text; }
    static LoginForm& form() { return *FindOrThrow<LoginForm>(); }

    TestLobby lobby;
    HttpAnswer answer{.body = online::JsonHelper::Serialize(*AdaToken())};
    /// Refuses the empty credentials with which a refused licence signs out; answers everything else with `answer`.
    /// Keeps the account service from answering while set.
    std::atomic<bool> hold = false;
    /// How many requests were answered with `answer`.
    std::atomic<int> answered = 0;
    HttpServer auth{[this](const ReceivedRequest& request) {
                        while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        if (request.body.starts_with("username=&password=&")) return HttpAnswer{.status = 403};
                        if (request.target.starts_with("/challenge/")) {
                            return HttpAnswer{.body = request.method == "GET" ? R"({"progress":[],"level":0})" : "{}"};
                        }
                        ++answered;
                        return answer;
                    },
                    ServerTls{.identity = lobby.Authority().Issue()}};
    PlatformPeer platform{lobby.Authority()};
    std::optional<HttpServer> silentLobby;
};

TEST_F(LoginTest, SigningInRemembersThePlayerAndComesBackSignedIn) {
    signIn("ada@example.invalid", "secret1");
    ASSERT_TRUE(WaitFor([] { return signedIn(); }));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
    Settle();

    ASSERT_EQ(auth.Requests().size(), 1);
    EXPECT_EQ(auth.Requests()[0].method, "POST");
    EXPECT_EQ(auth.Requests()[0].target, "/account/v2/userpassauth");
    EXPECT_THAT(auth.Requests()[0].body, ::testing::StartsWith("username=ada%40example.invalid&password=secret1&"));
    // The platform's socket is the social service's, named after the client with a capital.
    EXPECT_THAT(platform.Paths(), ::testing::ElementsAre("/Plon"));
    EXPECT_THAT(lobby.Paths(), ::testing::ElementsAre("/plon"));
    EXPECT_TRUE(Prefs::Get().RememberAutoLogin.Get());
    EXPECT_EQ(Prefs::Get().RememberedUser.Get(), "ada@example.invalid");
    EXPECT_EQ(Prefs::Get().RememberedPassword.Get(), "secret1");
    EXPECT_EQ(signedInText(), "Signed in as Ada+1234");
    EXPECT_TRUE(TapPointOf("SignOut").has_value());
    EXPECT_FALSE(TapPointOf("SignIn").has_value());

    // Signed in, the form is passed over, to the dialog chained after it.
    FindOrThrow<GameSelectMenu>()->OpenLogin();
    Settle();
    EXPECT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());
    EXPECT_FALSE(DialogRenderer::IsOpen<LoginForm>());
    DialogRenderer::Top()->Goto<LoginForm>()->ThenContinueTo<OptionsMenuRenderer>();
    Settle();
    EXPECT_TRUE(DialogRenderer::IsOpen<OptionsMenuRenderer>());
    EXPECT_FALSE(DialogRenderer::IsOpen<LoginForm>());
    EXPECT_EQ(auth.Requests().size(), 1);

    // A change of user shows it all the same, empty.
    FindOrThrow<OptionsMenuRenderer>()->ChangeUser();
    Settle();
    ASSERT_TRUE(DialogRenderer::IsOpen<LoginForm>());
    EXPECT_EQ(form().emailInput->Text(), "");
    EXPECT_EQ(form().passwordInput->Text(), "");
    EXPECT_EQ(form().titleLabel->text, core::L::LT("login.title.change.user"));

    // Without a network the session counts for nothing, even before the lobby, held still here, notices: the form is
    // shown, filled in, rather than passed over.
    Tap("Back");
    Settle();
    FindOrThrow<online::LobbySessionProvider>()->SetEnabled(false);
    device->reachability = NetworkReachability::NotReachable;
    DialogRenderer::Top()->Goto<LoginForm>()->ThenContinueTo<FriendListMenu>();
    Settle();
    ASSERT_TRUE(DialogRenderer::IsOpen<LoginForm>());
    EXPECT_FALSE(DialogRenderer::IsOpen<FriendListMenu>());
    EXPECT_EQ(form().emailInput->Text(), "ada@example.invalid");
    EXPECT_EQ(form().titleLabel->text, core::L::LT("login.title.log.in"));
    EXPECT_TRUE(signedIn());
    Logged::TakeAll();
}

TEST_F(LoginTest, ALobbyThatNeverRegistersCostsTheSignInNothing) {
    relaunchWithASilentLobby();
    DialogRenderer::Top()->Goto<LoginForm>()->ThenContinueTo<OptionsMenuRenderer>();
    Settle();
    ASSERT_TRUE(DialogRenderer::IsOpen<LoginForm>());
    Tap("Email");
    user.Type("ada@example.invalid");
    Tap("Password");
    user.Type("secret1");
    Tap("SignIn");
    // Well within the thirty seconds of the sign-in's limit, the chained dialog opens and nothing says it failed. The
    // request is awaited in real time first, so that a loaded machine spends none of those seconds on the loopback.
    ASSERT_TRUE(WaitFor([this] { return auth.Requests().size() == 1; }));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<OptionsMenuRenderer>(); }, 20));
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    EXPECT_EQ(Prefs::Get().RememberedUser.Get(), "ada@example.invalid");
    EXPECT_FALSE(signedIn());
    EXPECT_EQ(Logged::Take("Got unexpected login failure"), 0);
    StepFor(31);
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());

    // Opened after that sign-in, the form does not wait for the lobby: it shows at once, the player not signed in.
    DialogRenderer::Top()->Goto<LoginForm>()->ThenContinueTo<FriendListMenu>();
    ASSERT_TRUE(StepUntil([] { return form().Visible(); }, 0.5));
    EXPECT_FALSE(DialogRenderer::IsOpen<FriendListMenu>());

    // Opened while the silent sign-in of the next start runs, it waits for that sign-in only, which goes on at once to
    // the dialog chained after the form, with no form drawn over it.
    Restart();
    online::PlatformProvider::ClearToken();
    hold = true;
    launch("", "ws://" + silentLobby->Url("/").substr(std::string("http://").size()));
    FindOrThrow<GameSelectMenu>()->OpenLogin();
    Step(10);
    EXPECT_FALSE(form().Visible());
    hold = false;
    ASSERT_TRUE(WaitFor([this] { return auth.Requests().size() == 2 && form().CurrentLoginCommand->Completed(); }));
    EXPECT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }, 1));
    Settle();
    EXPECT_FALSE(form().Visible());
    EXPECT_FALSE(signedIn());
    Logged::TakeAll();
}

TEST_F(LoginTest, AChangeOfUserThatFailsForNoKnownReasonSaysSoThoughTheAccountBeforeIsStillHeld) {
    // A lobby that never registers, so that nothing but the sign-in has set the account and nothing clears it.
    ASSERT_NO_FATAL_FAILURE(signInWithoutASession());

    answer = {.status = 500, .body = "{}"};
    DialogRenderer::Top()->Goto<OptionsMenuRenderer>();
    Settle();
    FindOrThrow<OptionsMenuRenderer>()->ChangeUser();
    Settle();
    ASSERT_TRUE(DialogRenderer::IsOpen<LoginForm>());
    ASSERT_TRUE(net::AccountProvider::Find()->Initialized() && net::AccountProvider::Find()->Account());
    Tap("Email");
    user.Type("bo@example.invalid");
    Tap("Password");
    user.Type("secret1");
    Tap("SignIn");
    ASSERT_TRUE(WaitFor([this] { return auth.Requests().size() == 2; }));
    // The sign-in has cleared ada's token: the player is signed out, and is told.
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 5));
    EXPECT_EQ(FindOrThrow<ui::ErrorDialog>()->message->text, core::L::LT("dialogmessages.login.errors.default"));
    EXPECT_EQ(Logged::Take("Got unexpected login failure: 500"), 1);
    EXPECT_FALSE(online::PlatformProvider::HasValidToken());
    Tap("Confirm");
    EXPECT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>() && !form().Visible(); }, 5));
    Logged::TakeAll();
}

TEST_F(LoginTest, ASignInThatTakesLongerThanThirtySecondsIsGivenUpWithTheDefaultMessage) {
    Tap("SignIn");
    Tap("Email");
    user.Type("ada@example.invalid");
    Tap("Password");
    user.Type("secret1");
    hold = true;
    const float asked = Time::Unscaled();
    Tap("SignIn");
    StepFor(LoginForm::LoginTimeout - 2 - (Time::Unscaled() - asked));
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 3));
    EXPECT_EQ(FindOrThrow<ui::ErrorDialog>()->message->text, core::L::LT("dialogmessages.login.errors.default"));
    EXPECT_EQ(Logged::Take("Got unexpected login failure: " + std::to_string(core::CoreErrors::GENERIC_INTERRUPTION)),
              1);
    hold = false;
    EXPECT_TRUE(form().CurrentLoginCommand->Completed());
    EXPECT_FALSE(signedIn());
    Logged::TakeAll();
}

TEST_F(LoginTest, WhileASignInRunsItsSpinnerTakesTheTapsOfTheFormAndTheBar) {
    Tap("SignIn");
    Tap("Email");
    user.Type("ada@example.invalid");
    Tap("Password");
    user.Type("secret1");
    const std::optional<Vector2> again = TapPointOf("SignIn");
    ASSERT_TRUE(again);
    hold = true;
    Tap("SignIn");
    ASSERT_TRUE(FindOrThrow<ui::WuxSpinner>()->Animator->GetBool("Visible"));
    for (const char* name : {"SignIn", "Back", "ForgotPassword", "NavOptions"}) EXPECT_FALSE(TapPointOf(name)) << name;
    user.Click(*again);
    StepFor(0.5F);
    hold = false;
    ASSERT_TRUE(WaitFor([] { return signedIn(); }));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
    Settle();
    EXPECT_EQ(auth.Requests().size(), 1) << "the tap under the spinner signed in a second time";
}

TEST_F(LoginTest, ASceneWithoutTheNotificationsFailsTheSignInAndOpensNoLobby) {
    Destroy(FindOrThrow<net::Notifications>());
    Step();
    signIn("ada@example.invalid", "secret1");
    ASSERT_TRUE(WaitFor([] { return form().CurrentLoginCommand && form().CurrentLoginCommand->Completed(); }));
    Settle();
    const auto outcome = std::dynamic_pointer_cast<commands::IFailable>(form().CurrentLoginCommand);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->Status().Failed());
    EXPECT_GE(Logged::Take("Could not find Notifications"), 1);
    EXPECT_FALSE(FindOrThrow<online::LobbySessionProvider>()->Socket());
    EXPECT_EQ(lobby.Connections(), 0);
    EXPECT_FALSE(signedIn());
    Logged::TakeAll();
}

TEST_F(LoginTest, AChangeOfUserEndsTheLobbySessionOfTheAccountBeforeAndOpensOneForTheNew) {
    const auto registrations = [this](const std::string& account) {
        return std::ranges::count_if(lobby.Received(), [&](const std::string& frame) {
            return frame.find("RegisterLobbyUser") != std::string::npos && frame.find(account) != std::string::npos;
        });
    };
    signIn("ada@example.invalid", "secret1");
    ASSERT_TRUE(WaitFor([&] { return registrations(GuidText(1)) == 1; }));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
    Settle();

    auto bo = std::make_shared<core::PlatformToken>(*AdaToken());
    bo->AccountID = GuidText(2);
    bo->Username = "bo@example.invalid";
    bo->Attributes = core::PlatformAttributes{{{"ScreenName", "Bo"}, {"ScreenNameID", "5678"}}};
    answer = {.body = online::JsonHelper::Serialize(*bo)};
    DialogRenderer::Top()->Goto<OptionsMenuRenderer>();
    Settle();
    FindOrThrow<OptionsMenuRenderer>()->ChangeUser();
    Settle();
    ASSERT_TRUE(DialogRenderer::IsOpen<LoginForm>());
    Tap("Email");
    user.Type("bo@example.invalid");
    Tap("Password");
    user.Type("secret1");
    Tap("SignIn");
    ASSERT_TRUE(WaitFor([&] { return registrations(GuidText(2)) == 1; }));
    ASSERT_TRUE(WaitFor([] { return signedIn(); }));
    EXPECT_EQ(lobby.Connections(), 2);
    EXPECT_EQ(registrations(GuidText(1)), 1);
    EXPECT_EQ(Prefs::Get().RememberedUser.Get(), "bo@example.invalid");
}

TEST_F(LoginTest, AChangeOfUserThatFailsLeavesNoLobbySessionOfTheAccountBefore) {
    signIn("ada@example.invalid", "secret1");
    const auto lobbySession = FindOrThrow<online::LobbySessionProvider>();
    ASSERT_TRUE(WaitFor([&] { return lobbySession->Initialized(); }));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
    Settle();

    // Refused, unreachable or failed for no known reason: either way the sign-in before is gone with its token, and
    // the player is told, though the account provider may still hold the account before.
    const std::pair<int, const char*> failures[] = {{403, "dialogmessages.login.errors.invalidlogin"},
                                                    {503, "dialogmessages.login.errors.couldnotconnect"},
                                                    {500, "dialogmessages.login.errors.default"}};
    for (const auto& [status, key] : failures) {
        SCOPED_TRACE(status);
        answer = {.status = status, .body = "{}"};
        DialogRenderer::Top()->Goto<OptionsMenuRenderer>();
        Settle();
        FindOrThrow<OptionsMenuRenderer>()->ChangeUser();
        Settle();
        ASSERT_TRUE(DialogRenderer::IsOpen<LoginForm>());
        Tap("Email");
        user.Type("bo@example.invalid");
        Tap("Password");
        user.Type("secret1");
        Tap("SignIn");
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 5));
        EXPECT_EQ(FindOrThrow<ui::ErrorDialog>()->message->text, core::L::LT(key));
        EXPECT_EQ(Logged::Take("Got unexpected login failure: 500"), status == 500 ? 1 : 0);
        EXPECT_FALSE(online::PlatformProvider::HasValidToken());
        EXPECT_FALSE(lobbySession->Initialized());
        EXPECT_FALSE(lobbySession->Socket());
        Tap("Confirm");
        // The message closed, the main menu is back; signed in again from there for the next round.
        ASSERT_TRUE(StepUntil([] { return !DialogRenderer::IsOpen<LoginForm>(); }, 5));
        answer = {.body = online::JsonHelper::Serialize(*AdaToken())};
        signIn("ada@example.invalid", "secret1");
        ASSERT_TRUE(WaitFor([&] { return lobbySession->Initialized(); }));
        ASSERT_TRUE(StepUntil([] { return !DialogRenderer::IsOpen<LoginForm>(); }, 5));
        Settle();
    }
    Logged::TakeAll();
}

TEST_F(LoginTest, AHandledFailureGoesOnToTheLicenceStepAndSoToTheChainedDialog) {
    // A failure that comes once the account is in: the scene lacks the notifications that the sign-in waits for.
    Destroy(FindOrThrow<net::Notifications>());
    Step();
    const auto failOnce = [this] {
        DialogRenderer::Top()->Goto<LoginForm>()->ThenContinueTo<OptionsMenuRenderer>();
        Settle();
        ASSERT_TRUE(DialogRenderer::IsOpen<LoginForm>());
        Tap("Email");
        user.Type("ada@example.invalid");
        Tap("Password");
        user.Type("secret1");
        const int before = answered;
        Tap("SignIn");
        // The answer takes real time on a busy machine; the form's time only starts to count once it is there.
        ASSERT_TRUE(WaitFor([&] { return answered > before; }));
    };

    // An unexpected failure says nothing once the account is signed in: no message, no log line, no return to the
    // main menu; the form goes on to the chained dialog.
    failOnce();
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<OptionsMenuRenderer>(); }, 5));
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    EXPECT_FALSE(DialogRenderer::IsOpen<GameSelectMenu>());
    EXPECT_EQ(Logged::Take("Got unexpected login failure"), 0);
    Tap("Back");

    // A failure that does show a message: the chained dialog waits for it and then gives way to the main menu.
    answer = {.status = 503, .body = "down"};
    failOnce();
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 5));
    Settle();
    EXPECT_EQ(FindOrThrow<ui::ErrorDialog>()->message->text,
              core::L::LT("dialogmessages.login.errors.couldnotconnect"));
    EXPECT_FALSE(DialogRenderer::IsOpen<OptionsMenuRenderer>());
    Tap("Confirm");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }, 5));
    Settle();
    EXPECT_FALSE(DialogRenderer::IsOpen<OptionsMenuRenderer>());
    EXPECT_FALSE(DialogRenderer::IsOpen<LoginForm>());

    // A form that stays after its messages goes on to the chained dialog once the message is closed.
    form().returnToDefaultPostError = false;
    failOnce();
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 5));
    Settle();
    EXPECT_FALSE(DialogRenderer::IsOpen<OptionsMenuRenderer>());
    Tap("Confirm");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<OptionsMenuRenderer>(); }, 5));
    EXPECT_FALSE(DialogRenderer::IsOpen<LoginForm>());

    // Where the licence is wanted and not yet accepted, the failure leads to it.
    form().loginRequiresEULA = true;
    failOnce();
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<EulaRenderer>(); }, 5));
    Logged::TakeAll();
}

TEST_F(LoginTest, AnUnexpectedFailureWithAProviderThatHoldsNoAccountSaysSoAndSkipsOnlyTheLicence) {
    // Initialized, but with nobody in it: the failure is no sign-in after all.
    net::AccountProvider::Find()->Initialize(
        {.Username = "ada", .AccountID = core::AccountID("00000000-0000-0000-0000-00000000000a")});
    net::AccountProvider::Find()->SetAccount(nullptr);
    form().returnToDefaultPostError = false;
    form().loginRequiresEULA = true;
    answer = {.status = 500, .body = "oops"};
    DialogRenderer::Top()->Goto<LoginForm>()->ThenContinueTo<OptionsMenuRenderer>();
    Settle();
    ASSERT_TRUE(DialogRenderer::IsOpen<LoginForm>());
    Tap("Email");
    user.Type("ada@example.invalid");
    Tap("Password");
    user.Type("secret1");
    Tap("SignIn");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 5));
    EXPECT_EQ(FindOrThrow<ui::ErrorDialog>()->message->text, core::L::LT("dialogmessages.login.errors.default"));
    EXPECT_EQ(Logged::Take("Got unexpected login failure: 500"), 1);
    // The licence is for an account, so it is not asked for; an initialized provider is enough for the chained
    // dialog, which follows the message.
    Settle();
    EXPECT_FALSE(form().WaitingForEULA());
    EXPECT_FALSE(DialogRenderer::IsOpen<EulaRenderer>());
    EXPECT_FALSE(DialogRenderer::IsOpen<OptionsMenuRenderer>());
    Tap("Confirm");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<OptionsMenuRenderer>(); }, 5));
    EXPECT_FALSE(DialogRenderer::IsOpen<EulaRenderer>());
    Logged::Take("LoginForm.orElse");
}

TEST_F(LoginTest, ASignInTakesUpTheAccountsTrayAndChallengesCountsTheInstallAndTellsOfIt) {
    Restart();
    launch(auth.Url("/challenge/"));
    RecordedAnalytics analytics;
    net::AnalyticsSingleton::setAnalytics(&analytics);
    core::KVRPlayerPrefs::SetInt("SelectedTray:" + GuidText(1), 3);
    signIn("ada@example.invalid", "secret1");
    ASSERT_TRUE(WaitFor([] { return signedIn(); }));
    ASSERT_TRUE(WaitFor([&] { return auth.Requests().size() >= 2; }));

    const ReceivedRequest read = auth.Requests()[1];
    EXPECT_EQ(read.method + " " + read.target, "GET /challenge/progress?client=plon");
    EXPECT_EQ(read.headers.Find("kvr_platform_token"), online::PlatformProvider::TokenString());
    EXPECT_EQ(OfflineChallenges::LastAccount(), GuidText(1));
    EXPECT_EQ(Prefs::Get().SelectedTray.Get(), 3);
    EXPECT_THAT(core::KVRPlayerPrefs::GetString("Scoreboard#" + GuidText(1), ""), ::testing::HasSubstr("install"));

    const auto told = analytics.Named("AccountLogin");
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0]["account_id"], engine::Value(GuidText(1)));
    EXPECT_EQ(told[0]["screenName"], engine::Value("Ada"));
    EXPECT_EQ(told[0]["screenName_id"], engine::Value("1234"));
    EXPECT_GT(told[0]["occured"].Integer(), 0);
}

TEST_F(LoginTest, TheLicenceIsAskedForAfterASignInAndARefusalSignsOutAgain) {
    form().loginRequiresEULA = true;
    signIn("ada@example.invalid", "secret1");
    ASSERT_TRUE(WaitFor([] { return signedIn(); }));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<EulaRenderer>(); }));
    // The sign-in has ended; the licence comes after it, and nothing that waits for a sign-in waits for the licence.
    EXPECT_TRUE(form().CurrentLoginCommand->Completed());
    Settle();
    const auto eula = FindOrThrow<EulaRenderer>();
    // The panel fits its short text; the answers take room of their own below it.
    const auto terms = [] { return ScreenRectOf(*Scenes::Find("EulaRenderer/Content/View/Panel/Terms")); };
    const auto below = [](const char* control, const char* above) {
        return ScreenRectOf(*Scenes::Find(above)).y - ScreenRectOf(*Scenes::Find(control)).YMax();
    };
    EXPECT_FALSE(terms().Overlaps(ScreenRectOf(eula->acceptTerms->sceneObject())));
    EXPECT_FALSE(terms().Overlaps(ScreenRectOf(eula->requestUpdates->sceneObject())));
    EXPECT_FALSE(TapPointOf("Proceed").has_value());
    EXPECT_FALSE(eula->acceptTerms->IsOn());
    EXPECT_TRUE(eula->requestUpdates->IsOn());
    Tap({"RequestUpdates", "AcceptTerms", "Proceed"});
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
    EXPECT_TRUE(Prefs::Get().AcceptedEULA.Get());
    ASSERT_TRUE(WaitFor([&] { return auth.Requests().size() == 2; }));
    EXPECT_EQ(auth.Requests()[1].method, "GET");
    EXPECT_EQ(auth.Requests()[1].target,
              "/account/v2/setmarketingoptout?accountID=" + *AdaToken()->AccountID + "&receiveMarketingEmails=False");
    EXPECT_FALSE(auth.Requests()[1].headers.Find("kvr_platform_token"));

    // Read again from the options, it asks nothing and holds no answer.
    Tap({"Options", "Licence"});
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<EulaRenderer>(); }));
    Settle();
    EXPECT_FALSE(TapPointOf("AcceptTerms").has_value());
    EXPECT_FALSE(TapPointOf("Proceed").has_value());
    // Without the answers the panel closes up on the text: what lies between it and Back is less than a button high.
    const float buttonHeight = ScreenRectOf(*Scenes::Find("EulaRenderer/Content/View/Panel/Buttons/Close")).height;
    EXPECT_LT(below("EulaRenderer/Content/View/Panel/Buttons/Close", "EulaRenderer/Content/View/Panel/Terms/Text"),
              buttonHeight);
    EXPECT_FALSE(eula->TermsAccepted());
    EXPECT_TRUE(eula->UpdatesRequested());
    Tap({"Close", "Back"});
    ASSERT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());

    // Once accepted, it is not asked for again.
    Tap({"SignOut", "SignOut"});
    signIn("ada@example.invalid", "secret1");
    ASSERT_TRUE(WaitFor([] { return signedIn(); }));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
    EXPECT_FALSE(DialogRenderer::IsOpen<EulaRenderer>());

    // Closed, or proceeded from without the terms on (where a scene lets the button go by itself), it is a refusal;
    // a proceed button that is not live does nothing.
    Prefs::Get().AcceptedEULA.Set(false);
    Tap({"SignOut", "SignOut"});
    for (const bool proceeds : {false, true}) {
        answer = {.body = online::JsonHelper::Serialize(*AdaToken())};
        signIn("ada@example.invalid", "secret1");
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<EulaRenderer>(); }));
        Settle();
        answer = {.status = 403, .body = R"({"error":9,"txt":"no"})"};
        if (proceeds) {
            eula->Event_AcceptTerms();
            Settle();
            ASSERT_TRUE(eula->Visible());
            eula->proceedWithRequirementsButton->SetInteractable(true);
            Tap("Proceed");
        } else {
            Tap("Close");
        }
        ASSERT_TRUE(WaitFor([] { return !signedIn() && !online::PlatformProvider::Token(); })) << proceeds;
        // The refusal ends with a sign-in without credentials, which is refused in turn.
        ASSERT_TRUE(WaitFor([this, proceeds] {
            return std::ranges::count_if(auth.Requests(), [](const ReceivedRequest& request) {
                       return request.body.starts_with("username=&password=&");
                   }) == (proceeds ? 2 : 1);
        })) << proceeds;
        EXPECT_FALSE(Prefs::Get().RememberAutoLogin.Get());
        EXPECT_EQ(Prefs::Get().RememberedUser.Get(), "");
        Settle();
        EXPECT_FALSE(eula->Visible()) << proceeds;
        Logged::Take("Got Forbidden code");
    }
}

TEST_F(LoginTest, OnceTheLicenceIsAcceptedGoingBackPassesOverTheFormAndTheLicence) {
    form().loginRequiresEULA = true;
    const auto acceptAfterSigningIn = [this] {
        Tap("Email");
        user.Type("ada@example.invalid");
        Tap("Password");
        user.Type("secret1");
        Tap("SignIn");
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<EulaRenderer>(); }));
        Settle();
        Tap({"AcceptTerms", "Proceed"});
    };

    // To the chained dialog, whose way back is the main menu the form was opened from.
    DialogRenderer::Top()->Goto<LoginForm>()->ThenContinueTo<OptionsMenuRenderer>();
    Settle();
    acceptAfterSigningIn();
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<OptionsMenuRenderer>(); }));
    Settle();
    FindOrThrow<OptionsMenuRenderer>()->GoBack();
    Settle();
    EXPECT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());
    EXPECT_FALSE(DialogRenderer::IsOpen<EulaRenderer>());
    // The updates were left as offered, so they are asked for.
    ASSERT_TRUE(WaitFor([&] { return auth.Requests().size() == 2; }));
    EXPECT_EQ(auth.Requests()[1].target,
              "/account/v2/setmarketingoptout?accountID=" + *AdaToken()->AccountID + "&receiveMarketingEmails=True");

    // Opened from the main menu, the form leads back to it, and its way back is no longer the licence.
    Prefs::Get().AcceptedEULA.Set(false);
    Tap({"SignOut", "SignOut", "SignIn"});
    acceptAfterSigningIn();
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
    Settle();
    FindOrThrow<GameSelectMenu>()->GoBack();
    Settle();
    EXPECT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());
    EXPECT_FALSE(DialogRenderer::IsOpen<EulaRenderer>());
}

TEST_F(LoginTest, ALicenceRefusedOrNeverAcceptedEndsTheLobbySessionWithoutReportingASignOut) {
    RecordedAnalytics analytics;
    net::AnalyticsSingleton::setAnalytics(&analytics);
    const auto lobbySession = FindOrThrow<online::LobbySessionProvider>();
    const auto signOuts = [this] {
        return std::ranges::count_if(auth.Requests(), [](const ReceivedRequest& request) {
            return request.body.starts_with("username=&password=&");
        });
    };
    form().loginRequiresEULA = true;
    signIn("ada@example.invalid", "secret1");
    ASSERT_TRUE(WaitFor([&] { return lobbySession->Initialized(); }));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<EulaRenderer>(); }));
    Settle();
    Tap("Close");
    ASSERT_TRUE(WaitFor([&] { return signOuts() == 1; }));
    Settle();
    EXPECT_FALSE(lobbySession->Initialized());
    EXPECT_FALSE(lobbySession->Socket());

    // A silent sign-in of the account that has still not accepted ends the same way.
    Prefs::Get().RememberAutoLogin.Set(true);
    Prefs::Get().RememberedUser.Set("ada@example.invalid");
    Prefs::Get().RememberedPassword.Set("secret1");
    form().SilentLogin();
    ASSERT_TRUE(WaitFor([&] { return signOuts() == 2 && form().CurrentLoginCommand->Completed(); }));
    Settle();
    EXPECT_FALSE(lobbySession->Initialized());
    EXPECT_FALSE(lobbySession->Socket());
    EXPECT_TRUE(analytics.Named("AccountLogout").empty());
    Logged::Take("Got Forbidden code");
}

TEST_F(LoginTest, ASilentSignInOfAnAccountWithoutTheLicenceEndsSignedOutAndForgotten) {
    signIn("ada@example.invalid", "secret1");
    ASSERT_TRUE(WaitFor([] { return signedIn(); }));
    FindOrThrow<net::SessionProvider>()->Logout();
    form().loginRequiresEULA = true;
    form().SilentLogin();
    ASSERT_TRUE(WaitFor([&] { return auth.Requests().size() == 3 && form().CurrentLoginCommand->Completed(); }));
    Settle();
    EXPECT_FALSE(signedIn());
    EXPECT_FALSE(online::PlatformProvider::Token());
    EXPECT_FALSE(Prefs::Get().RememberAutoLogin.Get());
    EXPECT_EQ(Prefs::Get().RememberedUser.Get(), "");
    EXPECT_EQ(Prefs::Get().RememberedPassword.Get(), "");
    EXPECT_FALSE(DialogRenderer::IsOpen<EulaRenderer>());
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    Logged::Take("Got Forbidden code");
}

TEST_F(LoginTest, ARefusalShowsItsReasonAndKeepsWhatWasTyped) {
    struct Case {
        int status;
        const char* key;
        bool forgets;
        bool returnsToMenu;
        std::string body = R"({"error":9,"txt":"no"})";
    };
    core::PlatformToken unsigned_ = *AdaToken();
    unsigned_.Signature.reset();
    // The shipped form goes back to the main menu once the message is closed; the first case takes it as shipped.
    EXPECT_TRUE(form().returnToDefaultPostError);
    for (const Case& each :
         {Case{500, "dialogmessages.login.errors.default", false, true},
          Case{403, "dialogmessages.login.errors.invalidlogin", true, false},
          Case{401, "dialogmessages.login.errors.upgradeclient", true, false},
          Case{426, "dialogmessages.login.errors.upgradeclient", true, false},
          Case{503, "dialogmessages.login.errors.couldnotconnect", false, false},
          // A token that lacks its signature is no sign-in.
          Case{200, "dialogmessages.login.errors.default", false, false, online::JsonHelper::Serialize(unsigned_)}}) {
        if (!each.returnsToMenu) form().returnToDefaultPostError = false;
        Prefs::Get().RememberedUser.Set("old@example.invalid");
        Prefs::Get().RememberedScreenname.Set("Old");
        Prefs::Get().RememberAutoLogin.Set(true);
        answer = {.status = each.status, .body = each.body};
        signIn("ada@example.invalid", "secret1");
        const std::string typed = form().emailInput->Text();
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); })) << each.status;
        EXPECT_EQ(FindOrThrow<ui::ErrorDialog>()->message->text, core::L::LT(each.key));
        EXPECT_EQ(Prefs::Get().RememberedUser.Get() == "", each.forgets) << each.status;
        EXPECT_EQ(Prefs::Get().RememberedScreenname.Get() == "", each.forgets) << each.status;
        EXPECT_FALSE(Prefs::Get().RememberAutoLogin.Get());
        Tap("Confirm");
        EXPECT_FALSE(signedIn());
        EXPECT_EQ(Logged::Take("Got unexpected login failure: 500"), each.status == 500 ? 1 : 0);
        EXPECT_EQ(Logged::Take("Got unexpected login failure: -1, Could not get token"), each.status == 200 ? 1 : 0);
        Logged::Take("Got Forbidden code");
        if (each.returnsToMenu) {
            EXPECT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>()) << each.status;
            EXPECT_FALSE(DialogRenderer::IsOpen<LoginForm>()) << each.status;
            // Gone on to the menu rather than hidden, the form leaves its fields alone; its next show fills them.
            EXPECT_EQ(form().emailInput->Text(), typed) << each.status;
            continue;
        }
        // A form set to stay keeps what was typed, for another try.
        ASSERT_TRUE(DialogRenderer::IsOpen<LoginForm>()) << each.status;
        EXPECT_EQ(form().emailInput->Text(), typed) << each.status;
        EXPECT_FALSE(form().passwordInput->Text().empty()) << each.status;
        Tap("Back");
        EXPECT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>()) << each.status;
    }
}

TEST_F(LoginTest, EachFailureCodeShowsItsMessageAndAnUpgradeShowsOnlyTheUpgrade) {
    struct Case {
        int code;
        const char* key;
    };
    Tap("SignIn");
    for (const Case& each : {Case{426, "dialogmessages.login.errors.upgradeclient"},
                             Case{404, "dialogmessages.login.errors.couldnotconnect"},
                             Case{1111001, "dialogmessages.login.errors.couldnotconnect"},
                             Case{900952, "dialogmessages.login.errors.no.internet"},
                             Case{1010000, "dialogmessages.login.errors.gatewaydown"},
                             Case{1010010, "dialogmessages.login.errors.ipbanned"},
                             Case{1010020, "dialogmessages.login.errors.maintenance"},
                             Case{1010030, "dialogmessages.login.errors.maintenance"},
                             Case{1010040, "dialogmessages.login.errors.serverfull"}}) {
        // Held here, so that one form takes every code.
        form().returnToDefaultPostError = false;
        form().HandleLoginFailure(core::ErrorInfo(each.code));
        Settle();
        ASSERT_TRUE(DialogRenderer::IsOpen<ui::ErrorDialog>()) << each.code;
        EXPECT_EQ(FindOrThrow<ui::ErrorDialog>()->message->text, core::L::LT(each.key)) << each.code;
        Tap("Confirm");
        EXPECT_TRUE(DialogRenderer::IsOpen<LoginForm>()) << each.code;
    }

    // An unexpected code says nothing once an account is signed in after all, that is, once the account held is the
    // platform token's. One held from before the sign-in, whose token the sign-in has cleared, is no sign-in.
    const auto holdAnAccount = [] {
        net::AccountProvider::Find()->Initialize(
            {.Username = "ada", .AccountID = core::AccountID::CreateID(*AdaToken()->AccountID)});
    };
    auto bo = std::make_shared<core::PlatformToken>(*AdaToken());
    bo->AccountID = GuidText(2);
    const struct {
        const char* name;
        std::shared_ptr<const core::PlatformToken> token;
        bool signedInAfterAll;
    } tokens[] = {{"the account's token", AdaToken(), true},
                  {"no token", nullptr, false},
                  {"another account's token", bo, false}};
    for (const auto& [name, token, signedInAfterAll] : tokens) {
        holdAnAccount();
        online::PlatformProvider::SetToken(token);
        form().HandleLoginFailure(core::ErrorInfo(500));
        Settle();
        ASSERT_EQ(DialogRenderer::IsOpen<ui::ErrorDialog>(), !signedInAfterAll) << name;
        EXPECT_EQ(Logged::Take("Got unexpected login failure: 500"), signedInAfterAll ? 0 : 1) << name;
        if (!signedInAfterAll) {
            EXPECT_EQ(FindOrThrow<ui::ErrorDialog>()->message->text,
                      core::L::LT("dialogmessages.login.errors.default"));
            Tap("Confirm");
        }
        EXPECT_TRUE(DialogRenderer::IsOpen<LoginForm>()) << name;
    }
    online::PlatformProvider::ClearToken();
    for (const int code : {401, 426, 403}) {
        holdAnAccount();
        form().HandleLoginFailure(core::ErrorInfo(code));
        Settle();
        EXPECT_FALSE(net::AccountProvider::Find()->Initialized()) << code;
        Tap("Confirm");
    }

    form().returnToDefaultPostError = true;
    form().HandleLoginFailure(core::ErrorInfo(1210000));
    Settle();
    EXPECT_TRUE(DialogRenderer::IsOpen<UpgradeDialog>());
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    EXPECT_TRUE(DialogRenderer::IsOpen<LoginForm>());

    // OK sends the player to the store and closes the app, past any objection to quitting.
    ExitDenier denier;
    FindOrThrow<app::ExitApplicationEndorser>()->Subscribe(denier);
    EXPECT_FALSE(Application::IsQuitting());
    core::Finder::FindOrThrow<UpgradeDialog>()->Ok();
    EXPECT_TRUE(StepUntil(&Application::IsQuitting, 3));
    ASSERT_FALSE(device->openedAddresses.empty());
    EXPECT_EQ(device->openedAddresses.back(),
              std::string(OpenPlatformStore::StoreAddress) + std::string(Application::Identifier));
}

TEST_F(LoginTest, WithoutAMainMenuTheReturnAfterAMessageFailsAsALookup) {
    Tap("SignIn");
    Destroy(FindOrThrow<GameSelectMenu>()->sceneObject());
    Step();
    form().HandleLoginFailure(core::ErrorInfo(503));
    Settle();
    ASSERT_TRUE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    Tap("Confirm");
    Settle();
    EXPECT_EQ(Logged::Take("Could not find DefaultDialogRenderer"), 1);
    EXPECT_TRUE(DialogRenderer::IsOpen<LoginForm>());
    Logged::TakeAll();
}

TEST_F(LoginTest, AForgottenPasswordIsAskedForWithTheEmailTyped) {
    Tap("SignIn");
    Tap("Email");
    user.Type("ada@example.invalid");
    Tap("ForgotPassword");
    ASSERT_TRUE(DialogRenderer::IsOpen<ResetPasswordDialog>());
    EXPECT_EQ(FindOrThrow<ResetPasswordDialog>()->email->Text(), "ada@example.invalid");
    // Going back from it leads back to the form, not past it.
    FindOrThrow<ResetPasswordDialog>()->GoBack();
    Settle();
    EXPECT_FALSE(DialogRenderer::IsOpen<ResetPasswordDialog>());
    ASSERT_TRUE(DialogRenderer::IsOpen<LoginForm>());
    Tap("ForgotPassword");
    ASSERT_TRUE(DialogRenderer::IsOpen<ResetPasswordDialog>());
    TapAndWaitFor("Reset", [&] { return !auth.Requests().empty(); });
    EXPECT_EQ(auth.Requests()[0].target, "/account/v2/recoverpassword?username=ada%40example.invalid");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::OkDialog>(); }));
    EXPECT_EQ(FindOrThrow<ui::OkDialog>()->message->text, core::L::LT("dialogmessages.resetpassword.info"));
}

TEST_F(LoginTest, CreatingAnAccountThanksThePlayerAndSignsIn) {
    answer = {.body = online::JsonHelper::Serialize(*AdaToken())};
    Tap({"SignIn", "NewAccount", "Email"});
    user.Type("ada@example.invalid");
    Tap("ScreenName");
    user.Type("Ada");
    Tap("Password");
    user.Type("secret1");
    Tap("RetypePassword");
    user.Type("secret1");
    TapAndWaitFor("CreateAccount", [&] { return DialogRenderer::IsOpen<ui::OkDialog>(); });
    // The sign-in that follows may already be on its way.
    ASSERT_GE(auth.Requests().size(), 1);
    EXPECT_EQ(auth.Requests()[0].method, "POST");
    EXPECT_EQ(auth.Requests()[0].target, "/account/v2/createaccount?format=json");
    EXPECT_THAT(auth.Requests()[0].body, ::testing::HasSubstr(R"("username":"ada@example.invalid")"));
    EXPECT_THAT(auth.Requests()[0].body, ::testing::HasSubstr(R"("ScreenName":"Ada")"));
    EXPECT_EQ(FindOrThrow<ui::OkDialog>()->message->text, core::L::LT("dialogmessages.registration.thanksnewaccount"));
    Step();
    EXPECT_FALSE(form().registerButton->Interactable()) << "a second creation while the first is on its way";
    ASSERT_TRUE(WaitFor([] { return signedIn(); }));
    ASSERT_EQ(auth.Requests().size(), 2);
    EXPECT_EQ(auth.Requests()[1].target, "/account/v2/userpassauth");
    // Signed in, the menu the form leads to waits for the thanks, which it would cover.
    StepFor(1);
    EXPECT_TRUE(DialogRenderer::IsOpen<ui::OkDialog>());
    EXPECT_FALSE(DialogRenderer::IsOpen<GameSelectMenu>());
    Tap("Confirm");
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::OkDialog>());

    // The next showing of the form may create another.
    Tap({"SignOut", "SignOut", "SignIn", "NewAccount"});
    form().emailInput->SetText("bea@example.invalid");
    form().usernameInput->SetText("Bea");
    form().passwordInput->SetText("secret2");
    form().retypePasswordInput->SetText("secret2");
    Step();
    EXPECT_TRUE(form().registerButton->Interactable());
}

TEST_F(LoginTest, EachLayoutHasItsTitleAndRulesAndEnterSubmitsIt) {
    Tap("SignIn");
    EXPECT_EQ(form().titleLabel->text, core::L::LT("login.title.log.in"));
    EXPECT_FALSE(form().passwordRules->ActiveSelf());
    // The way to a new account empties the e-mail and the password only; the way back empties all four.
    const auto fill = [] {
        form().emailInput->SetText("ada@example.invalid");
        form().usernameInput->SetText("Ada");
        form().passwordInput->SetText("secret1");
        form().retypePasswordInput->SetText("secret1");
    };
    const auto texts = [] {
        return std::vector<std::string>{form().emailInput->Text(), form().usernameInput->Text(),
                                        form().passwordInput->Text(), form().retypePasswordInput->Text()};
    };
    fill();
    form().ToNewAccountForm();
    EXPECT_THAT(texts(), ::testing::ElementsAre("", "Ada", "", "secret1"));
    fill();
    form().ToLoginForm();
    EXPECT_THAT(texts(), ::testing::ElementsAre("", "", "", ""));
    Settle();
    Tap("Email");
    user.Type("ada@example.invalid");
    Tap("Password");
    user.Type("secret1");
    user.Press(KeyCode::Return);
    ASSERT_TRUE(WaitFor([&] { return auth.Requests().size() == 1; }));
    EXPECT_EQ(auth.Requests()[0].target, "/account/v2/userpassauth");
    ASSERT_TRUE(WaitFor([] { return signedIn(); }));

    Tap({"SignOut", "SignOut", "SignIn", "NewAccount"});
    EXPECT_EQ(form().titleLabel->text, core::L::LT("login.title.create.account"));
    EXPECT_TRUE(form().passwordRules->ActiveSelf());
    for (const auto& [field, text] :
         {std::pair{"Email", "bea@example.invalid"}, {"ScreenName", "Bea"}, {"Password", "secret2"}}) {
        Tap(field);
        user.Type(text);
    }
    // Enter in the password field no longer signs in: the repeated password is still to come.
    user.Press(KeyCode::Return);
    Step(3);
    EXPECT_EQ(auth.Requests().size(), 1);
    Tap("RetypePassword");
    user.Type("secret2");
    user.Press(KeyCode::Return);
    ASSERT_TRUE(WaitFor([&] { return auth.Requests().size() >= 2; }));
    EXPECT_EQ(auth.Requests()[1].target, "/account/v2/createaccount?format=json");
}

TEST_F(LoginTest, AnAccountThatIsNotCreatedSaysWhy) {
    struct Case {
        int status;
        std::string body;
        std::string message;
    };
    const Case cases[] = {
        {409, R"({"error":303,"txt":"exists"})", core::L::LT("dialogmessages.registration.success")},
        {429, R"({"error":429})", core::L::LT("dialogmessages.registration.toomanyrequests")},
        {503, R"({"error":1111001})", core::L::LT("dialogmessages.registration.authunavailable")},
        {404, R"({"error":404})", core::L::LT("dialogmessages.registration.authunavailable")},
        {503, R"({"error":503})", core::L::LT("dialogmessages.registration.authunavailable")},
        {409, R"({"error":7,"loc":"{\"message\":\"Name taken\"}"})",
         core::L::LT("dialogmessages.registration.failure", "Name taken")},
        {409, R"({"error":7,"loc":"The name \"Ada\" is taken"})",
         core::L::LT("dialogmessages.registration.failure", "The name Ada is taken")},
        // Without details the service counts as unreachable.
        {500, "", core::L::LT("dialogmessages.registration.authunavailable")},
    };
    // Sign-in and account creation word an unreachable service alike.
    EXPECT_EQ(core::L::LT("dialogmessages.registration.authunavailable"),
              core::L::LT("dialogmessages.login.errors.couldnotconnect"));
    Tap({"SignIn", "NewAccount"});
    for (const Case& each : cases) {
        answer = {.status = each.status, .body = each.body};
        form().emailInput->SetText("ada@example.invalid");
        form().usernameInput->SetText("Ada");
        form().passwordInput->SetText("secret1");
        form().retypePasswordInput->SetText("secret1");
        Step();
        TapAndWaitFor("CreateAccount", [&] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); });
        EXPECT_EQ(FindOrThrow<ui::ErrorDialog>()->message->text, each.message) << each.body;
        Tap("Confirm");
        EXPECT_TRUE(DialogRenderer::IsOpen<LoginForm>()) << each.body;
        EXPECT_FALSE(signedIn());
    }
    Logged::Take("Failed to deserialize registration error details");
}

TEST_F(LoginTest, ACreationThatTakesLongerThanThirtySecondsIsGivenUpAsAnUnreachableService) {
    Tap({"SignIn", "NewAccount"});
    form().emailInput->SetText("ada@example.invalid");
    form().usernameInput->SetText("Ada");
    form().passwordInput->SetText("secret1");
    form().retypePasswordInput->SetText("secret1");
    Step();
    hold = true;
    const float asked = Time::Unscaled();
    Tap("CreateAccount");
    StepFor(LoginForm::LoginTimeout - 2 - (Time::Unscaled() - asked));
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ui::ErrorDialog>(); }, 3));
    EXPECT_EQ(FindOrThrow<ui::ErrorDialog>()->message->text,
              core::L::LT("dialogmessages.registration.authunavailable"));
    hold = false;
    Tap("Confirm");
    EXPECT_TRUE(DialogRenderer::IsOpen<LoginForm>());
    EXPECT_TRUE(form().registerButton->Interactable()) << "the creation has ended";
    EXPECT_FALSE(signedIn());
}

TEST_F(LoginTest, TheFormChecksWhatIsTypedAsItIsTyped) {
    struct Case {
        const char *email, *name, *password, *retyped;
        bool emailIcon, passwordIcon, mismatchIcon, canSignIn, canCreate;
        const char* message;
    };
    const Case cases[] = {
        {"ada@example.invalid", "Ada", "secret1", "secret1", false, false, false, true, true, ""},
        {"ada", "Ada", "secret1", "secret1", true, false, false, true, false, "login.error.invalidEmail"},
        {"ada@example.invalid", "Ada", "short", "short", false, true, false, true, false,
         "login.error.invalidPassword"},
        {"ada@example.invalid", "Ada", "short", "", false, false, false, true, false, ""},
        {"ada@example.invalid", "Ada", "secret1", "secret2", false, false, true, true, false,
         "login.error.passwordMismatch"},
        {"ada@example.invalid", "Ada", "no spaces", "no spaces", false, true, false, true, false,
         "login.error.invalidPassword"},
        {"ada@example.invalid", "", "secret1", "secret1", false, false, false, true, false, ""},
        // One message at a time: the address before a mismatch, a mismatch before the rule.
        {"ada", "Ada", "short", "other", true, false, true, true, false, "login.error.invalidEmail"},
        {"ada@example.invalid", "Ada", "short", "shorter", false, false, true, true, false,
         "login.error.passwordMismatch"},
        {"", "Ada", "secret1", "secret1", false, false, false, false, false, ""},
    };
    Tap({"SignIn", "NewAccount"});
    for (const Case& each : cases) {
        form().emailInput->SetText(each.email);
        form().usernameInput->SetText(each.name);
        form().passwordInput->SetText(each.password);
        form().retypePasswordInput->SetText(each.retyped);
        Step();
        const std::string row = std::string(each.email) + "/" + each.password + "/" + each.retyped;
        EXPECT_EQ(form().invalidEmailIcon->ActiveSelf(), each.emailIcon) << row;
        EXPECT_EQ(form().invalidPasswordIcon->ActiveSelf(), each.passwordIcon) << row;
        EXPECT_EQ(form().mismatchedPasswordIcon->ActiveSelf(), each.mismatchIcon) << row;
        EXPECT_EQ(form().loginButton->Interactable(), each.canSignIn) << row;
        EXPECT_EQ(form().registerButton->Interactable(), each.canCreate) << row;
        EXPECT_EQ(form().errorField->text, *each.message ? core::L::LT(each.message) : "") << row;
    }
    EXPECT_TRUE(LoginForm::IsValidPassword("Ünïcode_6"));
}

TEST_F(LoginTest, AFormShownWhileASignInRunsWaitsForItTenSecondsAtMost) {
    Prefs::Get().RememberAutoLogin.Set(true);
    Prefs::Get().RememberedUser.Set("ada@example.invalid");
    Prefs::Get().RememberedPassword.Set("secret1");
    hold = true;
    form().SilentLogin();
    FindOrThrow<GameSelectMenu>()->OpenLogin();
    StepFor(LoginForm::ShowWaitTimeout - 0.5F);
    EXPECT_FALSE(form().Visible());
    StepFor(1);
    // Still signed out when the wait ends: the form is shown over the sign-in that goes on.
    EXPECT_TRUE(form().Visible());
    EXPECT_FALSE(form().CurrentLoginCommand->Completed());
    hold = false;
    EXPECT_TRUE(WaitFor([] { return signedIn(); }));
}

// The silent sign-in ends before the form's wait does and goes on to the chained dialog while the lobby session is
// still registering: the form, left already, is not drawn over that dialog, nor filled in.
TEST_F(LoginTest, AFormLeftForTheChainedDialogWhileItWaitedForTheSilentSignInIsNotShownOverIt) {
    Prefs::Get().RememberAutoLogin.Set(true);
    Prefs::Get().RememberedUser.Set("ada@example.invalid");
    Prefs::Get().RememberedPassword.Set("secret1");
    hold = true;
    form().SilentLogin();
    DialogRenderer::Top()->Goto<LoginForm>()->ThenContinueTo<OptionsMenuRenderer>();
    Step(10);
    hold = false;
    ASSERT_TRUE(WaitFor([] { return form().CurrentLoginCommand->Completed(); }));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<OptionsMenuRenderer>(); }, 1));
    Settle();
    EXPECT_FALSE(DialogRenderer::IsOpen<LoginForm>());
    EXPECT_FALSE(form().animator->sceneObject().ActiveSelf());
    EXPECT_EQ(form().passwordInput->Text(), "");
    EXPECT_FALSE(TapPointOf("Email").has_value());
    EXPECT_TRUE(WaitFor([] { return signedIn(); }));
}

// The player asks for another account while the remembered one signs in: the form is shown for the other account,
// and the dialog chained after it waits for that sign-in.
TEST_F(LoginTest, AChangeOfUserAskedWhileASilentSignInRunsShowsTheEmptyForm) {
    Prefs::Get().RememberAutoLogin.Set(true);
    Prefs::Get().RememberedUser.Set("ada@example.invalid");
    Prefs::Get().RememberedPassword.Set("secret1");
    DialogRenderer::Top()->Goto<OptionsMenuRenderer>();
    Settle();
    hold = true;
    form().SilentLogin();
    FindOrThrow<OptionsMenuRenderer>()->ChangeUser();
    Step(10);
    hold = false;
    ASSERT_TRUE(WaitFor([] { return form().CurrentLoginCommand->Completed(); }));
    ASSERT_TRUE(StepUntil([] { return form().Visible(); }, 1));
    Settle();
    ASSERT_TRUE(DialogRenderer::IsOpen<LoginForm>());
    EXPECT_FALSE(DialogRenderer::IsOpen<GameSelectMenu>());
    EXPECT_EQ(form().emailInput->Text(), "");
    EXPECT_EQ(form().passwordInput->Text(), "");
    EXPECT_EQ(form().titleLabel->text, core::L::LT("login.title.change.user"));

    auto bo = std::make_shared<core::PlatformToken>(*AdaToken());
    bo->AccountID = GuidText(2);
    bo->Username = "bo@example.invalid";
    answer = {.body = online::JsonHelper::Serialize(*bo)};
    Tap("Email");
    user.Type("bo@example.invalid");
    Tap("Password");
    user.Type("secret1");
    Tap("SignIn");
    ASSERT_TRUE(WaitFor([] { return form().CurrentLoginCommand->Completed(); }));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>() && !form().Visible(); }, 5));
    EXPECT_EQ(Prefs::Get().RememberedUser.Get(), "bo@example.invalid");
    // That show ended the change of user: signed in, the next form is passed over.
    ASSERT_TRUE(WaitFor([] { return signedIn(); }));
    DialogRenderer::Top()->Goto<LoginForm>()->ThenContinueTo<OptionsMenuRenderer>();
    Settle();
    EXPECT_FALSE(DialogRenderer::IsOpen<LoginForm>());
    EXPECT_TRUE(DialogRenderer::IsOpen<OptionsMenuRenderer>());
}

// The remembered sign-in fails while the player opens a dialog that needs an account, and the account of a sign-in
// whose session never came is still held from before: the form asks for the sign-in rather than passing over to the
// dialog.
TEST_F(LoginTest, ASilentSignInThatFailsWhileTheFormWaitsForItShowsTheForm) {
    ASSERT_NO_FATAL_FAILURE(signInWithoutASession());
    ASSERT_FALSE(signedIn());
    ASSERT_TRUE(net::AccountProvider::Find()->Initialized());

    answer = {.status = 503, .body = "down"};
    hold = true;
    form().SilentLogin();
    DialogRenderer::Top()->Goto<LoginForm>()->ThenContinueTo<FriendListMenu>();
    Step(10);
    hold = false;
    ASSERT_TRUE(WaitFor([] { return form().CurrentLoginCommand->Completed(); }));
    ASSERT_TRUE(StepUntil([] { return form().Visible(); }, 1));
    Settle();
    EXPECT_TRUE(DialogRenderer::IsOpen<LoginForm>());
    EXPECT_FALSE(DialogRenderer::IsOpen<FriendListMenu>());
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    EXPECT_EQ(form().emailInput->Text(), "ada@example.invalid");
    EXPECT_FALSE(signedIn());
    Logged::TakeAll();
}

TEST_F(LoginTest, RememberedCredentialsSignInSilentlyAtTheNextStart) {
    signIn("ada@example.invalid", "secret1");
    ASSERT_TRUE(WaitFor([] { return signedIn(); }));
    Restart();
    online::PlatformProvider::ClearToken();
    launch();
    ASSERT_TRUE(WaitFor([] { return signedIn(); }));
    Settle();
    EXPECT_FALSE(DialogRenderer::IsOpen<LoginForm>());
    EXPECT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());
    EXPECT_EQ(auth.Requests().size(), 2);
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    // Signed in, the form is passed over, and a silent sign-in asks for nothing.
    FindOrThrow<GameSelectMenu>()->OpenLogin();
    Settle();
    EXPECT_FALSE(DialogRenderer::IsOpen<LoginForm>());
    const commands::CommandPtr last = form().CurrentLoginCommand;
    form().SilentLogin();
    Settle();
    EXPECT_EQ(form().CurrentLoginCommand, last);
    EXPECT_EQ(auth.Requests().size(), 2);

    Tap({"SignOut", "SignOut"});
    EXPECT_FALSE(signedIn());
    EXPECT_FALSE(Prefs::Get().RememberAutoLogin.Get());
    EXPECT_EQ(Prefs::Get().RememberedPassword.Get(), "");
    EXPECT_EQ(Prefs::Get().RememberedUser.Get(), "ada@example.invalid");
    // The name stays remembered, but the menu that offers to sign in names nobody as signed in.
    EXPECT_EQ(Prefs::Get().RememberedScreenname.Get(), "Ada");
    EXPECT_EQ(signedInText(), "");
    // Signed out, without the automatic sign-in, a silent one asks for nothing either.
    form().SilentLogin();
    Settle();
    EXPECT_EQ(form().CurrentLoginCommand, last);
    EXPECT_EQ(auth.Requests().size(), 2);
    Tap("SignIn");
    EXPECT_EQ(form().emailInput->Text(), "ada@example.invalid");
    EXPECT_EQ(form().passwordInput->Text(), "");
}

// A remembered sign-in that brings no session back ends the automatic sign-in but keeps the name, and the menu offers
// to sign in without saying who is signed in; a sign-in then names the player again.
TEST_F(LoginTest, ARememberedSignInThatFailsAtTheNextStartLeavesTheMenuNamingNobody) {
    signIn("ada@example.invalid", "secret1");
    ASSERT_TRUE(WaitFor([] { return signedIn(); }));
    Restart();
    online::PlatformProvider::ClearToken();
    answer = HttpAnswer{.status = 500};
    launch();
    ASSERT_TRUE(WaitFor([] { return form().CurrentLoginCommand && form().CurrentLoginCommand->Completed(); }));
    Settle();
    EXPECT_EQ(auth.Requests().size(), 2);
    EXPECT_FALSE(signedIn());
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    EXPECT_FALSE(Prefs::Get().RememberAutoLogin.Get());
    EXPECT_EQ(Prefs::Get().RememberedScreenname.Get(), "Ada");
    EXPECT_TRUE(TapPointOf("SignIn").has_value());
    EXPECT_EQ(signedInText(), "");
    EXPECT_FALSE(FindOrThrow<GameSelectMenu>()->username->ActiveSelf());

    answer = HttpAnswer{.body = online::JsonHelper::Serialize(*AdaToken())};
    signIn("ada@example.invalid", "secret1");
    ASSERT_TRUE(WaitFor([] { return signedIn(); }));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
    Settle();
    EXPECT_EQ(signedInText(), "Signed in as Ada+1234");
    EXPECT_TRUE(FindOrThrow<GameSelectMenu>()->username->ActiveSelf());
}

}  // namespace
}  // namespace kvr::testing
