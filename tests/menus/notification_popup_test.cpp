/*
 * Drives the notification pop-up in the shipped menus, opening it through the match navigation or
 * by calling Show on the dialog itself. One test builds the pop-up's data alone and checks the
 * names it keeps and the text it derives from them. The others press the dialog's buttons and
 * check what stays open, or what a recording navigation was told to do. The navigation is held
 * statically, so the test that replaces it sets it back to null at its end.
 */
#include <gmock/gmock.h>

#include "core/localization/l.h"
#include "core/services/finder.h"
#include "match/navigation/menu_navigation.h"
#include "menus/notifications/notification_popup.h"
#include "menus/notifications/wux_notifications.h"
#include "support/match/recording_menus.h"
#include "support/menus/menus_test.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using core::Finder::FindOrThrow;
using ui::DialogRenderer;

class NotificationPopupTest : public MenusTest {
protected:
    void SetUp() override { LaunchShippedMenus(); }

    static NotificationPopupDialog& dialog() { return *FindOrThrow<NotificationPopupDialog>(); }

    // Goes through the same navigation call as a match and waits for its sequence to end, which
    // must happen even when no pop-up opens. Callers check for themselves whether one is open.
    void show(const char* title, const char* body, std::vector<std::string> names, bool actionable) {
        const match::NotificationPopupData data{
            .titleKey = title,
            .bodyKey = body,
            .userNames = std::move(names),
            .gameID = actionable ? core::GameID::CreateID("00000000-0000-0000-0000-000000000007")
                                 : std::optional<core::GameID>(),
            .actionable = actionable};
        ASSERT_TRUE(RunToEnd(match::MenuNavigation::Navigation().ShowNotificationPopup(data)));
        Settle();
    }
};

TEST_F(NotificationPopupTest, TheBodyNamesTheOtherPlayersTrimmedAndNeverThePlayer) {
    // The number of names kept picks the text. None gives key 1, one gives key 2 and two give key
    // 3; the row with five uses key 4. In the second row " Bo " is trimmed and "Ada" dropped as
    // the player, which leaves one name and so key 2.
    const struct {
        std::vector<std::string> names;
        std::vector<std::string> kept;
        std::string body;
    } cases[] = {
        {{}, {}, core::L::LT("multiplayer.yourTurn.1")},
        {{" Bo ", "Ada"}, {"Bo"}, core::L::LT("multiplayer.yourTurn.2", "Bo")},
        {{"Bo", "Cy", " Ada"}, {"Bo", "Cy"}, core::L::LT("multiplayer.yourTurn.3", "Bo", "Cy")},
        {{"Bo", "Cy", "Di", "Ed", "Fa"},
         {"Bo", "Cy", "Di", "Ed", "Fa"},
         core::L::LT("multiplayer.yourTurn.4", "Bo", "Cy", "Di", "Ed", "Fa")},
    };
    for (const auto& each : cases) {
        const NotificationPopupData data("playonline.yourTurn", "multiplayer.yourTurn", each.names, std::nullopt, true,
                                         "Ada");
        EXPECT_EQ(data.usernames, each.kept);
        EXPECT_EQ(data.Body, each.body);
        EXPECT_EQ(data.Title, "Your turn");
    }
    // The rows compare against the same lookup, so the wording itself is pinned once here.
    EXPECT_EQ(core::L::LT("multiplayer.yourTurn.2", "Bo"), "It is your turn against Bo.");
}

TEST_F(NotificationPopupTest, APlainPopupComesAgainButAClosedActionableOneStopsTheRest) {
    show("gameoptions.resigned", "multiplayer.matchResigned", {"Bo"}, false);
    ASSERT_TRUE(DialogRenderer::IsOpen<NotificationPopupDialog>());
    EXPECT_EQ(dialog().body->text, "Bo has resigned.");
    EXPECT_FALSE(dialog().actionableButtons->ActiveSelf());
    // This pop-up offers no move, so the call must leave it open for the press of Ok that follows.
    dialog().GoToGame();
    Tap("Ok");
    EXPECT_FALSE(DialogRenderer::IsOpen<NotificationPopupDialog>());

    show("playonline.yourTurn", "multiplayer.yourTurn", {"Bo"}, true);
    ASSERT_TRUE(DialogRenderer::IsOpen<NotificationPopupDialog>());
    EXPECT_TRUE(dialog().actionableButtons->ActiveSelf());
    EXPECT_EQ(dialog().title->text, "Your turn");
    Tap("Later");
    // Even a plain pop-up stays away now, because the one closed with Later was actionable.
    show("playonline.matchFound", "multiplayer.matchCreated", {"Bo"}, false);
    EXPECT_FALSE(DialogRenderer::IsOpen<NotificationPopupDialog>());
}

TEST_F(NotificationPopupTest, GoToGamePressedTwiceTakesThePlayerToTheGameOnce) {
    // Without the notifications beside it, the pop-up takes the player to the game itself.
    DestroyImmediate(dialog().GetComponent<WuxNotifications>());
    show("playonline.yourTurn", "multiplayer.yourTurn", {"Bo"}, true);
    ASSERT_TRUE(DialogRenderer::IsOpen<NotificationPopupDialog>());
    const auto menus = std::make_shared<RecordingMenus>();
    // Put in only after the pop-up is open, since show() itself goes through the current
    // navigation.
    match::MenuNavigation::SetNavigation(menus);
    Tap("GoToGame");
    // Pressed again with no Settle in between, while the first press may still be under way.
    Tap("GoToGame");
    Settle();
    EXPECT_THAT(menus->menus, ::testing::ElementsAre("reconnect"));
    // A pop-up shown anew goes anew.
    ASSERT_TRUE(DialogRenderer::IsOpen<NotificationPopupDialog>());
    // Shown on the dialog directly, because the navigation is now the recorder.
    ASSERT_TRUE(RunToEnd(SequencePtr(dialog().Show(
        NotificationPopupData("playonline.yourTurn", "multiplayer.yourTurn", {"Cy"},
                              core::GameID::CreateID("00000000-0000-0000-0000-000000000008"), true, std::nullopt)))));
    Settle();
    EXPECT_EQ(dialog().body->text, core::L::LT("multiplayer.yourTurn.2", "Cy"));
    Tap("GoToGame");
    Settle();
    EXPECT_THAT(menus->menus, ::testing::ElementsAre("reconnect", "reconnect"));
    // One that offers no move makes none, even about a game.
    ASSERT_TRUE(RunToEnd(SequencePtr(dialog().Show(
        NotificationPopupData("playonline.matchFound", "multiplayer.matchCreated", {"Cy"},
                              core::GameID::CreateID("00000000-0000-0000-0000-000000000009"), false, std::nullopt)))));
    Settle();
    dialog().GoToGame();
    Settle();
    EXPECT_THAT(menus->menus, ::testing::ElementsAre("reconnect", "reconnect"));
    match::MenuNavigation::SetNavigation(nullptr);
}

}  // namespace
}  // namespace kvr::testing
