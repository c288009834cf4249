#include <gmock/gmock.h>

#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "match/model/match_model.h"
#include "menus/account/login_form.h"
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
        Add<match::MatchModel>()->MatchType = type;
        Build(R"({"use": "templates/event_system"})");
        Build(R"({"use": "widgets/screen", "children": [{"use": "menus/account/disconnected_alert"},
                  {"use": "templates/ui/click_shield"}]})");
        Step(2);
    }

    static void loseSession(net::DisconnectReasons reason) {
        auto lost = std::make_shared<net::SessionProvider::Disconnected>();
        lost->Reason = reason;
        FindOrThrow<net::SessionProvider>()->DispatchOfflineMessage(lost);
    }
};

TEST_F(DisconnectedAlertTest, AnOnlineMatchTellsWhyAndLeadsBackThroughTheSignIn) {
    enterMatch(net::MatchType::Friend);
    loseSession(net::DisconnectReasons::DuplicateLogin);
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<DisconnectedAlert>(); }));
    EXPECT_EQ(FindOrThrow<DisconnectedAlert>()->reason->text, "Duplicate Login");
    Settle();
    Tap("Ok");
    ASSERT_TRUE(StepUntil([] { return Scenes::ActiveName() == "Menus" && DialogRenderer::IsOpen<LoginForm>(); }));
}

TEST_F(DisconnectedAlertTest, ALocalMatchOrASignOutShowsNothing) {
    enterMatch(net::MatchType::Solo);
    loseSession(net::DisconnectReasons::Error);
    StepFor(1);
    EXPECT_FALSE(DialogRenderer::IsOpen<DisconnectedAlert>());
    enterMatch(net::MatchType::PBM);
    loseSession(net::DisconnectReasons::Logout);
    StepFor(1);
    EXPECT_FALSE(DialogRenderer::IsOpen<DisconnectedAlert>());
}

}  // namespace
}  // namespace kvr::testing
