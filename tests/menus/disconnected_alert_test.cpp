/*
 * Checks the alert that a match shows when its session is lost, by dispatching the offline message
 * straight to the session provider, with no server taking part. The fixture launches the menus,
 * then builds a small scene holding a match model of the wanted type, the alert and a click
 * shield. From there the tests cover the text for each reason, the way back through the sign-in,
 * and the cases that must stay silent. The remembered screen name is checked throughout, since a
 * lost session must leave it stored.
 */
#include <gmock/gmock.h>

#include "app/preferences/prefs.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/time/time.h"
#include "match/model/match_model.h"
#include "menus/account/login_form.h"
#include "menus/continue/continue_game_menu.h"
#include "menus/main/disconnected_alert.h"
#include "support/menus/menus_test.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using core::Finder::FindOrThrow;
using ui::DialogRenderer;

class DisconnectedAlertTest : public MenusTest {
protected:
    void SetUp() override { LaunchShippedMenus(); }

    /// A match of that type with the alert, as a match scene carries them.
    void enterMatch(net::MatchType type) {
        Scenes::Load("EmptyScene");
        Step();
        // The model gets its type before the alert is built, so the alert never exists beside a
        // match of another type.
        Add<match::MatchModel>()->MatchType = type;
        Build(R"({"use": "templates/event_system"})");
        Build(R"({"use": "widgets/screen", "children": [{"use": "menus/account/disconnected_alert"},
                  {"use": "templates/ui/click_shield"}]})");
        Step(2);
    }

    // Nothing is stepped here, so callers step frames themselves before they judge whether the
    // alert opened.
    static void loseSession(net::DisconnectReasons reason) {
        auto lost = std::make_shared<net::SessionProvider::Disconnected>();
        lost->Reason = reason;
        FindOrThrow<net::SessionProvider>()->DispatchOfflineMessage(lost);
    }
};

TEST_F(DisconnectedAlertTest, AnOnlineMatchTellsWhyAndLeadsBackThroughTheSignInToTheGamesInProgress) {
    using enum net::DisconnectReasons;
    const std::pair<net::DisconnectReasons, const char*> reasons[] = {
        {UNKNOWN, "Lost connection to server"},
        {Error, "Server Error"},
        {Timeout, "Connection Timed Out"},
        {DuplicateLogin, "Duplicate Login"},
    };
    // The scene is loaded anew on each pass, so the alert waited for belongs to this reason and
    // not to the pass before. The last pass leaves its alert open for the tap on Ok below.
    for (const auto& [reason, text] : reasons) {
        enterMatch(net::MatchType::Friend);
        app::Prefs::Get().RememberedScreenname.Set("Ada");
        loseSession(reason);
        ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<DisconnectedAlert>(); })) << text;
        EXPECT_EQ(FindOrThrow<DisconnectedAlert>()->reason->text, text);
        // The stored name stays for the next sign-in: without a session the menus name nobody anyway.
        EXPECT_EQ(app::Prefs::Get().RememberedScreenname.Get(), "Ada") << text;
    }
    Settle();
    // A paused match runs again.
    Time::SetScale(0);
    Tap("Ok");
    EXPECT_EQ(Time::Scale(), 1);
    // Ok has to end in two things at once, the Menus scene being active and the sign-in form being
    // open on it, so both are awaited together.
    ASSERT_TRUE(StepUntil([] { return Scenes::ActiveName() == "Menus" && DialogRenderer::IsOpen<LoginForm>(); }));
    EXPECT_EQ(FindOrThrow<LoginForm>()->ContinueTo(), Ref<DialogRenderer>(FindOrThrow<ContinueGameMenu>()));
}

TEST_F(DisconnectedAlertTest, OnlyAnOnlineMatchThatLosesItsSessionForAReasonOtherThanASignOutTellsWhy) {
    using enum net::MatchType;
    // Error stays silent in Solo, Tutorial and PassAndPlay but shows in PBM, while Logout stays
    // silent even in PBM. The shown case comes last because the text check after the loop reads
    // the alert it leaves behind.
    const struct {
        net::MatchType type;
        net::DisconnectReasons reason;
        bool shown;
    } cases[] = {
        {Solo, net::DisconnectReasons::Error, false},        {Tutorial, net::DisconnectReasons::Error, false},
        {PassAndPlay, net::DisconnectReasons::Error, false}, {PBM, net::DisconnectReasons::Logout, false},
        {PBM, net::DisconnectReasons::Error, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.type));
        app::Prefs::Get().RememberedScreenname.Set("Ada");
        enterMatch(each.type);
        loseSession(each.reason);
        // A silent case has no event to wait for, so all cases get the same second of frames
        // before the alert is looked for.
        StepFor(1);
        EXPECT_EQ(DialogRenderer::IsOpen<DisconnectedAlert>(), each.shown);
        // A lost session forgets nobody.
        EXPECT_EQ(app::Prefs::Get().RememberedScreenname.Get(), "Ada");
    }
    EXPECT_EQ(FindOrThrow<DisconnectedAlert>()->reason->text, "Server Error");

    // A remembered sign-in keeps the name that it does not write again.
    app::Prefs::Get().RememberedScreenname.Set("Ada");
    app::Prefs::Get().RememberAutoLogin.Set(true);
    enterMatch(PBM);
    loseSession(net::DisconnectReasons::Error);
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<DisconnectedAlert>(); }));
    EXPECT_EQ(app::Prefs::Get().RememberedScreenname.Get(), "Ada");
}

}  // namespace
}  // namespace kvr::testing
