/*
 * Runs the prompts that follow a launch, the check for a newer release and then the tutorial's
 * offer, against a local HTTP server and a device that records the addresses it is told to open.
 * The launch itself starts the prompts, so the server, the platform and the client's version are
 * set before it. Preferences outlast Restart, and several tests set one in a first launch to see
 * its effect in the next. Where a prompt must not come, the test steps time on past the moment at
 * which it would have come. Prompts are also run on their own as commands, whose Completed shows
 * whether they still wait for an answer.
 */
#include <gmock/gmock.h>

#include "app/preferences/prefs.h"
#include "commands/application/exit_application_control.h"
#include "commands/endorsement/subscribable_endorser.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/platform/client_version.h"
#include "core/platform/device_identity.h"
#include "core/services/finder.h"
#include "engine/device/application.h"
#include "engine/time/time.h"
#include "menus/main/game_select_menu.h"
#include "menus/rules/rules_dialog.h"
#include "menus/startup/startup_prompts.h"
#include "menus/widgets/confirm_or_cancel_dialog.h"
#include "menus/widgets/edition_notice.h"
#include "support/menus/menus_test.h"
#include "support/menus/recorded_analytics.h"
#include "ui/dialogs/confirm_dialog.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using app::Prefs;
using core::Finder::FindOrThrow;
using ui::DialogRenderer;

TEST(UpdateVersionInfoTest, ReadsThreeNumbersAndUpgradesOnlyToANewerOne) {
    // Three numbers are kept, so the fourth part, 81, is dropped from the text.
    EXPECT_EQ(UpdateVersionInfo::FromString("1.0.3.81")->ToVersionString(), "1.0.3");
    UpdateVersionInfo logged = *UpdateVersionInfo::FromString("2.10.7");
    logged.upgradeURL = "https://store.example.invalid/nectra";
    EXPECT_EQ(logged.ToString(),
              "[UpdateVersionInfo majorVersion=2, minorVersion=10, hotfixVersion=7, "
              "upgradeURL=https://store.example.invalid/nectra]");
    for (const char* unreadable :
         {"1.0", "1.0.", "", "1.x.3", "1..3", "1.0.x", "1.0.3x", "x1.0.3", "1.0.2147483648", "99999999999.0.0"}) {
        EXPECT_FALSE(UpdateVersionInfo::FromString(unreadable)) << unreadable;
    }
    const struct {
        const char *current, *published;
        bool newer;
    } cases[] = {{"1.0.9", "1.1.0", true}, {"1.0.3", "1.0.3", false}, {"1.0.0", "0.9.9", false},
                 {"1.5.7", "2.0.0", true}, {"1.0.3", "1.0.4", true},  {"2.0.0", "1.9.9", false}};
    for (const auto& each : cases) {
        const auto current = *UpdateVersionInfo::FromString(each.current);
        const auto published = *UpdateVersionInfo::FromString(each.published);
        // compareVersion returns a reference to one of its two arguments, so identity is tested by
        // address and both versions need to be named objects. On a tie the result is not the
        // published one, so an equal release does not count as newer. The first differing number
        // decides: 1.1.0 beats 1.0.9 although its last number is smaller.
        EXPECT_EQ(&UpdateVersionInfo::compareVersion(current, published) == &published, each.newer) << each.published;
    }
}

/// Denies every quit that it is asked about, and counts the asks.
class QuitRefuser final : public commands::SubscribableEndorser<commands::ExitApplicationRequest>,
                          public core::IRequestHandler<commands::ExitApplicationRequest> {
public:
    Routine Handle(std::shared_ptr<commands::ExitApplicationRequest> request) override {
        // Counted before the denial, so a count of 0 means that a quit went through without this
        // handler being consulted.
        ++asked;
        request->Deny();
        co_return;
    }

    int asked = 0;
};

// Each test picks one of the two launches below, or sets up the server itself when it needs
// another platform or address.
class StartupPromptsTest : public MenusTest {
protected:
    // The server has to exist before the launch because its address goes into the settings, and
    // the platform is set first because the request names it. The check fills {0} with the
    // platform's name and {1} with a number, giving for example /update/android?r=123.
    void launchWith(const std::string& answer, const std::string& extra = "", int status = 200) {
        server.emplace(HttpAnswer{.status = status, .body = answer}, Tls());
        device->profile.platform = RuntimePlatform::Android;
        LaunchShippedMenus("UpdateCheckURL = " + server->Url("/update/{0}?r={1}") + "\n" + extra);
    }

    /// A launch that asks for no update, so that nothing comes before the tutorial's offer.
    void launchWithoutUpdateCheck() {
        device->profile.platform = RuntimePlatform::Android;
        LaunchShippedMenus("UpdateCheckURL = \n");
    }

    // Builds the answer that the server gives. The version must have three readable numbers,
    // because the parsed result is used without a test: "9.0.0" becomes majorVersion 9,
    // minorVersion 0 and hotfixVersion 0.
    static std::string published(const std::string& version, bool forced) {
        const auto parts = *UpdateVersionInfo::FromString(version);
        return R"({"majorVersion":)" + std::to_string(parts.majorVersion) + R"(,"minorVersion":)" +
               std::to_string(parts.minorVersion) + R"(,"hotfixVersion":)" + std::to_string(parts.hotfixVersion) +
               R"(,"upgradeURL":"https://store.example.invalid/nectra","forceClose":)" + (forced ? "true" : "false") +
               "}";
    }

    // Empty until a launch needs an answer. Putting in a new server also starts a new list of
    // requests, so tests that launch several times can expect a count of 1 each time.
    std::optional<HttpServer> server;
};

TEST_F(StartupPromptsTest, ANewerReleaseIsOfferedAndItsStorePageOpened) {
    launchWith(published("9.0.0", false));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ConfirmOrCancelDialog>(); }));
    Settle();
    ASSERT_EQ(server->Requests().size(), 1);
    EXPECT_THAT(server->Requests()[0].target, ::testing::MatchesRegex("/update/android\\?r=[0-9]+"));
    // The client under test has version 0.0.0, which comes first in the text, before the published
    // one. That is why 9.0.0 is offered in these tests and 0.0.0 counts as the same release.
    EXPECT_EQ(FindOrThrow<ConfirmOrCancelDialog>()->message->text, core::L::LT("auto.update.body", "0.0.0", "9.0.0"));
    Tap("Confirm");
    EXPECT_THAT(device->openedAddresses, ::testing::ElementsAre("https://store.example.invalid/nectra"));
    // An offer that is not forced opens the store page and lets the client go on running.
    EXPECT_FALSE(Application::IsQuitting());

    // The buttons say what the scene's check asks them to; declined, the offer opens nothing.
    const auto check = FindOrThrow<AutoUpdateCheck>();
    check->confirmKey = "menus.back";
    check->cancelKey = "Later";
    // Run directly, the offer comes again without another launch, and the handle shows that Cancel
    // ends it.
    const RoutineHandle offer = Start(check->DoUpgrade());
    Settle();
    const auto dialog = FindOrThrow<ConfirmOrCancelDialog>();
    // The keys pass through localization: menus.back reads "Back", while "Later" comes out as it
    // went in.
    EXPECT_EQ(dialog->confirmButtonLabel->text, "Back");
    EXPECT_EQ(dialog->cancelButtonLabel->text, "Later");
    Tap("Cancel");
    EXPECT_TRUE(offer->IsDone());
    // The one address is still that of the earlier Confirm.
    EXPECT_EQ(device->openedAddresses.size(), 1U);
}

// Asked over the main menu, the offer leaves the menu on top once declined: the menu's back key works again, and the
// bar goes on from the menu, which it puts away.
TEST_F(StartupPromptsTest, ADeclinedOfferLeavesTheMainMenuOnTop) {
    launchWith(published("9.0.0", false));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ConfirmOrCancelDialog>(); }));
    Settle();
    Tap("Cancel");
    Settle();
    ASSERT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());
    EXPECT_EQ(DialogRenderer::Top(), FindOrThrow<GameSelectMenu>());
    Tap("NavRules");
    ASSERT_TRUE(DialogRenderer::IsOpen<RulesDialog>());
    EXPECT_FALSE(DialogRenderer::IsOpen<GameSelectMenu>());
    // Escape has to lead from the rules back to the menu, which shows that the menu was put away
    // beneath them and not lost.
    user.Press(KeyCode::Escape);
    Settle();
    EXPECT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());
    EXPECT_FALSE(DialogRenderer::IsOpen<RulesDialog>());
}

// A forced update says so, and its quit is forced: no one who could refuse a quit is asked.
TEST_F(StartupPromptsTest, AForcedUpdateQuitsEvenWhenTheOfferIsDeclined) {
    launchWith(published("9.0.0", true));
    const auto refuser = Add<QuitRefuser>();
    // The refuser is both the endorser and the handler that it subscribes, and it is in place
    // before the offer is answered, so a quit that could be refused would reach it.
    refuser->Subscribe(refuser);
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ConfirmOrCancelDialog>(); }));
    Settle();
    EXPECT_EQ(FindOrThrow<ConfirmOrCancelDialog>()->message->text,
              core::L::LT("auto.update.body.forced", "0.0.0", "9.0.0"));
    // If both keys gave the same text, the check above would also pass for an offer that is not
    // forced.
    EXPECT_NE(core::L::LT("auto.update.body.forced", "0.0.0", "9.0.0"),
              core::L::LT("auto.update.body", "0.0.0", "9.0.0"));
    // Escape declines the offer, so no page is opened, and yet the quit must follow.
    user.Press(KeyCode::Escape);
    Settle();
    EXPECT_TRUE(device->openedAddresses.empty());
    EXPECT_TRUE(StepUntil(&Application::IsQuitting, 3));
    EXPECT_EQ(refuser->asked, 0);
}

// Confirmed, a forced update opens the store page and quits; its dialog taken away unanswered, it still quits.
TEST_F(StartupPromptsTest, AForcedUpdateQuitsWhateverBecomesOfItsDialog) {
    for (const bool confirmed : {true, false}) {
        // The first round ends with the application quitting, so the second needs a launch of its
        // own.
        if (!confirmed) Restart();
        // Emptied so that the count at the end belongs to this round: 1 if confirmed, 0 if the
        // dialog was destroyed.
        device->openedAddresses.clear();
        launchWith(published("9.0.0", true));
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ConfirmOrCancelDialog>(); }));
        Settle();
        if (confirmed) {
            Tap("Confirm");
        } else {
            // Destroying the object gives neither answer, so the waiting offer has to notice by
            // itself that its dialog is gone.
            DestroyImmediate(FindOrThrow<ConfirmOrCancelDialog>()->sceneObject());
        }
        EXPECT_TRUE(StepUntil(&Application::IsQuitting, 3)) << confirmed;
        EXPECT_EQ(device->openedAddresses.size(), confirmed ? 1U : 0U);
    }
}

// An offer whose dialog is taken away unanswered has been declined, and the tutorial's offer follows.
TEST_F(StartupPromptsTest, AnOfferWhoseDialogIsTakenAwayOpensNothingAndThePromptsGoOn) {
    offerTutorial = true;
    launchWith(published("9.0.0", false));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ConfirmOrCancelDialog>(); }));
    Settle();
    DestroyImmediate(FindOrThrow<ConfirmOrCancelDialog>()->sceneObject());
    // The tutorial's offer comes after a pause, InitPromptDelay, so this wait is longer than those
    // for the update dialog.
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<PromptForTutorialMenu>(); }, 6));
    EXPECT_TRUE(device->openedAddresses.empty());
    EXPECT_FALSE(Application::IsQuitting());
}

// Without a version of its own to compare, the client offers nothing, forced or not.
TEST_F(StartupPromptsTest, NoOfferWhenTheClientsOwnVersionDoesNotRead) {
    for (const bool forced : {false, true}) {
        if (forced) Restart();
        // Two numbers are too few for a version, as the parsing test shows, so there is nothing to
        // compare 9.0.0 with.
        core::ClientVersion::SetVersion("1.0");
        launchWith(published("9.0.0", forced));
        // The request is awaited first. Otherwise a missing dialog could merely mean that the
        // check had not yet asked.
        ASSERT_TRUE(WaitFor([&] { return server->Requests().size() == 1; }));
        StepFor(2);
        EXPECT_FALSE(DialogRenderer::IsOpen<ConfirmOrCancelDialog>()) << forced;
        EXPECT_FALSE(Application::IsQuitting()) << forced;
    }
}

TEST_F(StartupPromptsTest, NoOfferForTheSameReleaseOrAnAnswerThatDoesNotReadOrFailed) {
    // In turn: the client's own release, a body that is not JSON, and JSON with text where a
    // number belongs.
    for (const std::string& answer :
         {published("0.0.0", false), std::string("<html>busy</html>"), std::string(R"({"majorVersion":"one"})")}) {
        launchWith(answer);
        StepFor(2);
        EXPECT_FALSE(DialogRenderer::IsOpen<ConfirmOrCancelDialog>()) << answer;
        EXPECT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>()) << answer;
        // Restarting at the end of each round also leaves the fixture ready for the launch that
        // follows the loop.
        Restart();
    }
    // A failed request's body is not read, whatever it says, and the prompts go on to the tutorial's offer. A forced
    // prompt needs both versions too, and waits for a check that has them.
    launchWithoutUpdateCheck();
    // Set in a launch without a check, so that the forced prompt is still pending when the next
    // launch meets the failing server.
    Prefs::Get().ForceUpdatePrompt.Set(true);
    Prefs::Get().ShowTutorialClient.Set(true);
    Restart();
    offerTutorial = true;
    // The body would lead to an offer with status 200, so it is the 500 alone that keeps the
    // dialog away.
    launchWith(published("9.0.0", false), "", 500);
    ASSERT_TRUE(WaitFor([&] { return server->Requests().size() == 1; }));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<PromptForTutorialMenu>(); }, 6));
    EXPECT_FALSE(DialogRenderer::IsOpen<ConfirmOrCancelDialog>());
    // The preference is cleared when a forced prompt is shown. None was shown here, so it stays
    // set for a later check.
    EXPECT_TRUE(Prefs::Get().ForceUpdatePrompt.Get());
}

TEST_F(StartupPromptsTest, EachPlatformAsksUnderItsOwnNameWithANewNumberAndOneWithoutANameDoesNotAsk) {
    // The Windows editor asks under the same name as the iPhone, and a null name marks a platform
    // that sends no request.
    const struct {
        RuntimePlatform platform;
        const char* name;
    } cases[] = {{RuntimePlatform::WindowsEditor, "ios"},
                 {RuntimePlatform::Windows, "steam"},
                 {RuntimePlatform::IPhone, "ios"},
                 {RuntimePlatform::Linux, nullptr}};
    for (const auto& each : cases) {
        server.emplace(HttpAnswer{.body = published("0.0.0", false)}, Tls());
        device->profile.platform = each.platform;
        LaunchShippedMenus("UpdateCheckURL = " + server->Url("/update/{0}?r={1}") + "\n");
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
        if (each.name) {
            ASSERT_TRUE(WaitFor([&] { return server->Requests().size() == 1; })) << each.name;
            const std::string target = server->Requests()[0].target;
            const std::string prefix = std::string("/update/") + each.name + "?r=";
            EXPECT_THAT(target, ::testing::StartsWith(prefix));
        } else {
            // A check run to its end asks nothing either.
            ASSERT_TRUE(RunToEnd(SequencePtr(FindOrThrow<AutoUpdateCheck>()->autoUpdateCheck())));
            EXPECT_TRUE(server->Requests().empty());
        }
        Restart();
    }
    // Each check asks with a number of its own, so that no cache answers.
    launchWith(published("0.0.0", false));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<GameSelectMenu>(); }));
    ASSERT_TRUE(WaitFor([&] { return server->Requests().size() == 1; }));
    ASSERT_TRUE(RunToEnd(SequencePtr(FindOrThrow<AutoUpdateCheck>()->autoUpdateCheck())));
    ASSERT_EQ(server->Requests().size(), 2);
    EXPECT_NE(server->Requests()[0].target, server->Requests()[1].target);
}

TEST_F(StartupPromptsTest, TheTutorialIsOfferedUntilThePlayerSaysNever) {
    offerTutorial = true;
    launchWithoutUpdateCheck();
    // The offer waits for its pause, so it is absent right after the launch and appears within the
    // wait below.
    EXPECT_FALSE(DialogRenderer::IsOpen<PromptForTutorialMenu>());
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<PromptForTutorialMenu>(); }, 6));
    // Yes closes the offer and starts the tutorial, which only an edition has: this one says so.
    Tap("Yes");
    EXPECT_FALSE(DialogRenderer::IsOpen<PromptForTutorialMenu>());
    EXPECT_TRUE(StepUntil([] {
        const auto notice = FindOrThrow<ui::OkDialog>();
        return notice->Visible() && notice->message->text == core::L::LT(NoEditionKey);
    }));
    // Yes and NotRightNow both leave the preference on, so the next launch offers the tutorial
    // again. Never turns it off, and that outlasts a restart.
    EXPECT_TRUE(Prefs::Get().ShowTutorialClient.Get());

    Restart();
    launchWithoutUpdateCheck();
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<PromptForTutorialMenu>(); }, 6));
    Tap("NotRightNow");
    EXPECT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());
    EXPECT_TRUE(Prefs::Get().ShowTutorialClient.Get());

    Restart();
    launchWithoutUpdateCheck();
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<PromptForTutorialMenu>(); }, 6));
    Tap("Never");
    EXPECT_FALSE(Prefs::Get().ShowTutorialClient.Get());
    Restart();
    launchWithoutUpdateCheck();
    // As long as the waits above in which the offer did come, so its absence now means that it was
    // not made.
    StepFor(6);
    EXPECT_FALSE(DialogRenderer::IsOpen<PromptForTutorialMenu>());
}

TEST_F(StartupPromptsTest, ReturnAsTheFirstKeyTakesTheTutorialAndNeverSaysNever) {
    offerTutorial = true;
    launchWithoutUpdateCheck();
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<PromptForTutorialMenu>(); }, 6));
    Settle();
    // No button has been chosen before this key. The notice that follows is the one that Yes leads
    // to, and the preference, still on, rules out Never.
    user.Press(KeyCode::Return);
    EXPECT_TRUE(StepUntil([] {
        const auto notice = FindOrThrow<ui::OkDialog>();
        return notice->Visible() && notice->message->text == core::L::LT(NoEditionKey);
    }));
    EXPECT_FALSE(DialogRenderer::IsOpen<PromptForTutorialMenu>());
    EXPECT_TRUE(Prefs::Get().ShowTutorialClient.Get());
}

// The offer may come while one menu gives way to another, which is shown after it: it waits for that one and lies
// above it, and waits for its answer.
TEST_F(StartupPromptsTest, TheTutorialOfferThatComesDuringATransitionLiesAboveTheMenuItBroughtIn) {
    // Each round starts the offer one frame later, from 0 to 7 frames of a sixtieth of a second
    // into the change of menus, so that it meets the transition at different stages.
    for (int frames = 0; frames < 8; ++frames) {
        launchWithoutUpdateCheck();
        Settle();
        Prefs::Get().ShowTutorialClient.Set(true);
        const auto prompt = FindOrThrow<PromptForTutorialMenu>();
        // Without the pause, the offer comes at the chosen frame and not after the transition is
        // long over.
        prompt->InitPromptDelay = 0;
        FindOrThrow<GameSelectMenu>()->OpenOnlineGameSelect();
        for (int frame = 0; frame < frames; ++frame) StepFor(1.0F / 60);
        const auto offer = std::make_shared<GameInitTutorialPrompt>();
        commands::CommandUtil::Execute(offer);
        Settle();
        const auto menu = FindOrThrow<MultiplayerGameSelect>();
        ASSERT_TRUE(DialogRenderer::IsOpen<MultiplayerGameSelect>()) << frames;
        EXPECT_TRUE(DialogRenderer::IsOpen<PromptForTutorialMenu>()) << frames;
        // Among siblings the higher index lies on top, so the offer must come after the menu that
        // was brought in, even when that menu was shown later.
        EXPECT_GT(prompt->transform().SiblingIndex(), menu->transform().SiblingIndex()) << frames;
        // The command ends with the answer and not with the showing: it is still running here and
        // complete once Never is tapped, while the menu below stays open.
        EXPECT_FALSE(offer->Completed()) << frames;
        Tap("Never");
        EXPECT_TRUE(offer->Completed()) << frames;
        EXPECT_TRUE(DialogRenderer::IsOpen<MultiplayerGameSelect>()) << frames;
        Restart();
    }
}

TEST_F(StartupPromptsTest, AForcedPromptAsksOnceForAnyKnownReleaseAndNoSwitchIsOffered) {
    launchWithoutUpdateCheck();
    Prefs::Get().ForceUpdatePrompt.Set(true);
    Restart();
    // The published release equals the client's, which otherwise leads to no offer, so the dialog
    // here is due to the preference.
    launchWith(published("0.0.0", false));
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<ConfirmOrCancelDialog>(); }));
    // Cleared as soon as the dialog shows, even before an answer, so the same launch repeated
    // below offers nothing.
    EXPECT_FALSE(Prefs::Get().ForceUpdatePrompt.Get());
    Restart();

    launchWith(published("0.0.0", false));
    StepFor(2);
    EXPECT_FALSE(DialogRenderer::IsOpen<ConfirmOrCancelDialog>());
    Restart();

    server.emplace(HttpAnswer{.body = published("9.0.0", false)}, Tls());
    device->profile.platform = RuntimePlatform::Switch;
    LaunchShippedMenus("UpdateCheckURL = " + server->Url("/update/{0}?r={1}") + "\n");
    // The Switch does send its request, and 9.0.0 is newer, so the missing dialog comes from the
    // platform and not from a check that never ran.
    ASSERT_TRUE(WaitFor([&] { return server->Requests().size() == 1; }));
    EXPECT_THAT(server->Requests()[0].target, ::testing::StartsWith("/update/switch?"));
    StepFor(2);
    EXPECT_FALSE(DialogRenderer::IsOpen<ConfirmOrCancelDialog>());
}

// A check refused for its address, or whose address does not format, fails, and so ends the start-up prompts: the
// tutorial is not offered after it.
TEST_F(StartupPromptsTest, AnAddressWithTheWordTestsOrThatDoesNotFormatFailsTheCheckAndEndsTheStartUpPrompts) {
    // The check formats the address with two arguments, so {2} is out of range, and "{0" lacks its
    // closing brace. The third address formats well but is refused for containing "tests".
    const struct {
        const char* path;
        const char* error;
    } cases[] = {{"/update/{2}?r={1}", "The index of a placeholder must be less than the number of arguments."},
                 {"/update/{0", "Input string was not in a correct format."},
                 {"/tests/{0}?r={1}", AutoUpdateCheck::TestsInAddress}};
    for (const auto& each : cases) {
        // The array decays to a pointer to its first element, so the comparison skips the restart
        // in the first round, which has no earlier launch to end.
        if (&each != cases) Restart();
        offerTutorial = true;
        server.emplace(HttpAnswer{.body = published("9.0.0", false)}, Tls());
        device->profile.platform = RuntimePlatform::Android;
        LaunchShippedMenus("UpdateCheckURL = " + server->Url(each.path) + "\n");
        // Long enough for the tutorial's pause to pass, so the missing offer below shows that the
        // prompts ended and are not just late.
        StepFor(6);
        EXPECT_EQ(Logged::Take(each.error), 1) << each.path;
        EXPECT_TRUE(server->Requests().empty()) << each.path;
        EXPECT_FALSE(DialogRenderer::IsOpen<ConfirmOrCancelDialog>()) << each.path;
        EXPECT_FALSE(DialogRenderer::IsOpen<PromptForTutorialMenu>()) << each.path;
        EXPECT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>()) << each.path;
    }

    // The check on its own fails the same way.
    const auto check = std::make_shared<PromptForUpdateCheck>();
    // The loop does not restart after its last round, so this check still reads the address with
    // "tests". It completes although it fails, and logs the message once more after the loop has
    // taken the first one.
    commands::CommandUtil::Execute(check);
    Settle();
    EXPECT_TRUE(check->Completed());
    EXPECT_EQ(Logged::Take(AutoUpdateCheck::TestsInAddress), 1);
    EXPECT_TRUE(server->Requests().empty());
}

// The offer needs its dialog: a scene without one fails it, once the player has not said never.
TEST_F(StartupPromptsTest, ATutorialOfferWithoutItsDialogInTheSceneFails) {
    launchWithoutUpdateCheck();
    DestroyImmediate(FindOrThrow<PromptForTutorialMenu>()->sceneObject());
    // With the preference off, the offer ends without looking for its dialog and logs nothing.
    // With it on, the missing dialog is logged once. It completes either way, so whatever waits
    // for it can go on.
    for (const bool offered : {false, true}) {
        Prefs::Get().ShowTutorialClient.Set(offered);
        const auto offer = std::make_shared<GameInitTutorialPrompt>();
        commands::CommandUtil::Execute(offer);
        Settle();
        EXPECT_TRUE(offer->Completed()) << offered;
        EXPECT_EQ(Logged::Take("Could not find PromptForTutorialMenu"), offered ? 1 : 0) << offered;
    }
    EXPECT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());

    // A dialog that goes during the pause, as the scene changes, fails the offer when it comes.
    Restart();
    launchWithoutUpdateCheck();
    Prefs::Get().ShowTutorialClient.Set(true);
    const auto offer = std::make_shared<GameInitTutorialPrompt>();
    commands::CommandUtil::Execute(offer);
    // One second lies within the pause, so the offer is already running when its dialog is
    // destroyed. The four that follow carry it past the pause, to the moment when it needs the
    // dialog.
    StepFor(1);
    DestroyImmediate(FindOrThrow<PromptForTutorialMenu>()->sceneObject());
    EXPECT_FALSE(offer->Completed());
    StepFor(4);
    EXPECT_TRUE(offer->Completed());
    EXPECT_EQ(Logged::Take("Could not find PromptForTutorialMenu"), 1);
    EXPECT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());
}

// With no dialog shown yet, there is none to push the offer over: it shows by itself, and its answer ends it.
TEST_F(StartupPromptsTest, WithNoDialogOnTopTheTutorialOfferShowsByItself) {
    launchWithoutUpdateCheck();
    DestroyImmediate(FindOrThrow<GameSelectMenu>()->sceneObject());
    // The test means nothing while some dialog is on top, so this is checked before the offer
    // starts.
    ASSERT_FALSE(DialogRenderer::Top());
    Prefs::Get().ShowTutorialClient.Set(true);
    const auto prompt = FindOrThrow<PromptForTutorialMenu>();
    prompt->InitPromptDelay = 0;
    const auto offer = std::make_shared<GameInitTutorialPrompt>();
    commands::CommandUtil::Execute(offer);
    Settle();
    EXPECT_TRUE(prompt->Visible());
    EXPECT_FALSE(offer->Completed());
    // Hiding the dialog without a tap on any button is enough to end the offer.
    prompt->Hide();
    Settle();
    EXPECT_TRUE(offer->Completed());
    EXPECT_EQ(Logged::Take("PromptForTutorialMenu"), 0);
}

TEST_F(StartupPromptsTest, DecliningTheTutorialTellsAnalyticsWhichDeviceSkippedItAndWhen) {
    constexpr std::int64_t start = 1'700'000'000'000;
    // The clock is set before the launch so that the event times can be held against start. The
    // other value, 3'600'000, exceeds the 60'000 allowed below, so a time shifted by it would fall
    // outside the range.
    Time::UseHandClock(start, 3'600'000);
    offerTutorial = true;
    launchWithoutUpdateCheck();
    RecordedAnalytics analytics;
    // The recorder is put in before the first answer, so that both skips reach it.
    net::AnalyticsSingleton::setAnalytics(&analytics);
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<PromptForTutorialMenu>(); }, 6));
    Tap("NotRightNow");
    // Asks a second time without a new launch, which is possible because NotRightNow left the
    // preference on.
    commands::CommandUtil::Execute(std::make_shared<ExitTutorialPrompt>());
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<PromptForTutorialMenu>(); }, 3));
    Tap("Never");
    const std::vector<Value> skipped = analytics.Named("SkipTutorial");
    // NotRightNow and Never each count as a skip, one from the launch's offer and one from the
    // exit prompt.
    ASSERT_EQ(skipped.size(), 2U);
    for (const Value& event : skipped) {
        EXPECT_EQ(event["device_id"], Value(core::DeviceUniqueIdentifier::ID()));
        EXPECT_EQ(event["client_platform"], Value(Application::PlatformName()));
        EXPECT_EQ(event["device_type"], Value(Application::DeviceTypeName()));
        // Unix time, whatever the local zone.
        EXPECT_GE(event["occured"].Integer(), start);
        EXPECT_LT(event["occured"].Integer(), start + 60'000);
    }
}

}  // namespace
}  // namespace kvr::testing
