/*
 * Drives the stock UI templates (error dialog, spinners, activity icons, info view, hierarchy
 * viewer) with simulated clicks, commands and stepped time, and checks what is on screen
 * afterwards. The fixture builds one screen from JSON before a test starts, and the last two tests
 * build further objects beside it or in its place. Commands go to the executor or to RunToEnd, and
 * the stretches stepped between checks give them time to run. Those durations are therefore part
 * of what is tested, and changing one can move a check to the wrong side of a deadline.
 */
#include "commands/commands.h"
#include "core/localization/l.h"
#include "engine/assets/scenes.h"
#include "engine/types/type_registry.h"
#include "support/engine/screenshots.h"
#include "support/logged.h"
#include "support/ui/silent_pointer_sounds.h"
#include "support/ui/ui_test.h"
#include "ui/dialogs/activity_icons.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/spinner.h"
#include "ui/info/hierarchy_viewer.h"
#include "ui/info/info_views.h"

namespace kvr::ui {
namespace {

using namespace engine;

using namespace commands;
using core::Finder::FindOrThrow;

class StandardTemplatesTest : public testing::UiTest {
public:
    StandardTemplatesTest() {
        Types::Register<testing::UIPointerSounds>();
        // The texts are set before Build, so the templates can find them from the start. Only the
        // info view test uses "hint".
        core::L::Localizer().SetPairs(
            {{"error", "Error"}, {"common.dialog.ok", "OK"}, {"hint", "Ore pays for forges."}});
        testing::OpenOffscreenWindow({960, 540});
        Build(R"({"name": "Screen", "use": "widgets/screen", "Image": {"color": "$lagoon"}, "children": [
            {"use": "templates/ui/error_dialog"}, {"use": "templates/ui/ok_dialog"}, {"use": "templates/ui/spinner"},
            {"use": "templates/ui/connectivity_icon"}, {"use": "templates/ui/disk_access_icon"}]})");
        Step(2);
    }

    // A fader counts as shown when Scenes::Find returns an object at its path, such as
    // "Blocking/View"; an empty result gives false.
    static bool Shows(const std::string& fader) { return static_cast<bool>(Scenes::Find(fader + "/View")); }
};

TEST_F(StandardTemplatesTest, AnErrorIsShownUntilItsButtonIsClicked) {
    const auto dialog = FindOrThrow<ErrorDialog>();
    // Show ends once the dialog is up, not when it is dismissed, since the click that closes it
    // comes later. Only the message is passed in, so the title checked below has to come from the
    // "error" text of the fixture.
    ASSERT_TRUE(RunToEnd(dialog->WithMessage("The saved game could not be read.").Show()));
    StepFor(0.25F);
    testing::OfferScreenshot("error_dialog");
    EXPECT_EQ(dialog->title->text, "Error");

    user.Click(CentreOf("Confirm"));
    EXPECT_TRUE(StepUntil([&] { return !dialog->Visible(); }, 1));
}

TEST_F(StandardTemplatesTest, TheBlockingSpinnerReplacesTheOtherWhileWorkRuns) {
    // Nothing in this test hides this spinner again, so its absence below is the work of the
    // blocking one.
    FindOrThrow<WuxSpinner>()->ShowNonBlocking(true);
    executor->Execute(Wait(0.5F) | WithSpinner(WuxSpinner::Type::Blocking));
    StepFor(0.3F);
    testing::OfferScreenshot("spinner");
    EXPECT_TRUE(Shows("Blocking"));
    EXPECT_FALSE(Shows("NonBlocking"));
    // A rotation other than the identity shows that the icon has started to turn.
    EXPECT_NE(At<Transform>("Blocking/View/Badge/Icon")->LocalRotation(), Quaternion());

    // This reaches 0.8 seconds. The work ended at 0.5, which leaves the spinner about 0.3 seconds
    // to disappear.
    StepFor(0.5F);
    EXPECT_FALSE(Shows("Blocking"));
}

TEST_F(StandardTemplatesTest, TheSaveIconOutlastsQuickWorkAndTheOthersDoNot) {
    // Noop is done at once, so what keeps this icon up later is a minimum time of its own and not
    // the work.
    executor->Execute(Noop() | WithDiskAccessIcon());
    executor->Execute(Wait(0.5F) | WithConnectivityIcon());
    executor->Execute(std::make_shared<ShowSpinner>(0.5F, WuxSpinner::Type::NonBlocking));
    StepFor(0.25F);
    testing::OfferScreenshot("activity_icons");
    EXPECT_TRUE(Shows("ConnectivityIcon") && Shows("NonBlocking"));

    // At 2.75 seconds the half-second jobs are long over. The disk icon must still be there, and
    // then has up to 4 more seconds to go.
    StepFor(2.5F);
    EXPECT_TRUE(Shows("DiskAccessIcon"));
    EXPECT_FALSE(Shows("ConnectivityIcon") || Shows("NonBlocking"));
    EXPECT_TRUE(StepUntil([] { return !Shows("DiskAccessIcon"); }, 4));
}

TEST_F(StandardTemplatesTest, ASpinnerShownForAWhileHidesWhenItsWaitIsCutShort) {
    const auto spinner = FindOrThrow<WuxSpinner>()->AnimatorFor(WuxSpinner::Type::NonBlocking);
    const RoutineHandle stopped = executor->Execute(std::make_shared<ShowSpinner>(5, WuxSpinner::Type::NonBlocking));
    StepFor(0.25F);
    ASSERT_TRUE(spinner->GetBool("Visible"));
    stopped->Stop();
    // No step is taken after Stop, so the flag has to be cleared by the stopping itself and not in
    // a later frame.
    EXPECT_FALSE(spinner->GetBool("Visible"));

    // An interrupted wait never comes back to the step after it.
    executor->Execute(std::make_shared<ShowSpinner>(5, WuxSpinner::Type::NonBlocking) | InterruptAfter(0.5F));
    // At 1 second the interruption at 0.5 has passed and the spinner is still up. It goes when its
    // own five seconds are over, which the check at 6 seconds confirms.
    StepFor(1);
    ASSERT_TRUE(spinner->GetBool("Visible"));
    StepFor(5);
    EXPECT_FALSE(spinner->GetBool("Visible"));
}

TEST_F(StandardTemplatesTest, WorkThatThrowsDoesNotLeaveTheGamepadBlocked) {
    const auto icon = FindOrThrow<ConnectivityIcon>();
    const CommandPtr work = Wait(0.1F) | Then([] { throw TimeoutException("No answer"); }) | WithConnectivityIcon();
    // Read before the command runs. The blocker has to be on here, or finding it off at the end
    // would prove nothing.
    EXPECT_TRUE(icon->GamepadInputBlocker->Enabled());

    // RunToEnd reports work that threw as false, and the exception reaches the log exactly once.
    EXPECT_FALSE(RunToEnd(work));
    EXPECT_EQ(testing::Logged::Take("No answer"), 1);
    EXPECT_FALSE(icon->GamepadInputBlocker->Enabled() || icon->Animator->GetBool("Visible"));
}

TEST_F(StandardTemplatesTest, AnInfoViewOpensTowardsTheMiddleWhileThePointerIsHeld) {
    Build(R"({"name": "Hud", "use": "widgets/screen", "tag": "FastFind",
        "InfoViewManager": {"defaultViewTemplate": "@templates/ui/info_view", "container": ".", "canvasRect": ".", "cam": "Eye"},
        "children": [{"name": "Piece", "EmptyImage": {}, "ShowInfoViewOnTapAndHold": {"viewString": "hint", "offset": [10, 20, 0]}},
                     {"name": "Eye", "Transform": {}, "Camera": {"orthographic": true, "orthographicSize": 270}}]})");
    Step();
    // An orthographic size of 270 shows 540 units over 540 pixels, one unit to a pixel. With the
    // camera at (280, 170), world point (480, 270) appears at (680, 370), right of and above the
    // middle of the screen. The (675, 360) expected below lies 5 and 10 pixels back towards the
    // middle: the offset of (10, 20) reversed and at half size.
    At<Transform>("Eye")->SetPosition({280, 170, -10});
    user.Click({400, 300});
    StepFor(0.2F);
    EXPECT_FALSE(Scenes::FindComponent<InfoView>());
    // A press let go after 50 ms shows nothing either.
    user.MouseDown();
    StepFor(0.05F);
    EXPECT_FALSE(Scenes::FindComponent<InfoView>());
    user.MouseUp();
    StepFor(0.2F);
    EXPECT_FALSE(Scenes::FindComponent<InfoView>());

    user.MouseDown();
    StepFor(0.3F);
    testing::OfferScreenshot("info_view");
    const auto view = Scenes::FindComponent<InfoView>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->label->text, "Ore pays for forges.");
    // A pivot of (1, 1) hangs the view from its upper right corner, so it spreads left and down,
    // towards the middle.
    EXPECT_EQ(view->rectTransform().Pivot(), Vector2(1, 1));
    // The offset turns towards the middle too.
    EXPECT_LT(Distance(Vector2(view->transform().Position()), Vector2(675, 360)), 0.1F);

    user.MouseUp();
    EXPECT_TRUE(StepUntil([&] { return !view; }, 1));

    // Switched off while held, it would never hear the release, so its view goes at once.
    user.MouseDown();
    StepFor(0.3F);
    const auto held = Scenes::FindComponent<InfoView>();
    ASSERT_TRUE(held);
    Scenes::FindComponent<ShowInfoViewOnTapAndHold>()->SetEnabled(false);
    EXPECT_TRUE(StepUntil([&] { return !held; }, 1));
    user.MouseUp();
}

TEST_F(StandardTemplatesTest, TheHierarchyViewerSwitchesObjectsButNotItsOwnAncestors) {
    // The fixture's screen would otherwise add its own objects to the listing.
    DestroyImmediate(ObjectAt("Screen"));
    Build(R"({"name": "Stored", "active": false})");
    Build(R"({"name": "Tools", "use": "widgets/screen", "children": [{"name": "Lamp"},
        {"name": "Viewer", "VerticalLayoutGroup": {"spacing": 4, "childForceExpandWidth": true},
         "HierarchyInfoRenderer": {"itemTemplate": "@templates/ui/hierarchy_item", "itemListParent": "."}}]})");
    Step(2);
    testing::OfferScreenshot("hierarchy_viewer");
    std::map<std::string, Ref<HierarchyItemRenderer>> rows;
    // Keyed by label, so objects that share a name would overwrite one another; the names looked
    // up below are distinct.
    for (const auto& row : Scenes::FindComponents<HierarchyItemRenderer>()) rows[row->nameLabel->text] = row;
    EXPECT_FALSE(rows.contains("Viewer") || rows.contains("EventSystem") || rows.contains("Stored"));
    // Tools contains the viewer, so switching it off would take the viewer with it. It is listed,
    // but its toggle is locked.
    EXPECT_FALSE(rows.at("Tools")->activeToggle->Interactable());
    EXPECT_EQ(rows.at("Lamp")->layoutGroup->padding.left, 20);

    const Ref<SceneObject> lamp = ObjectAt("Lamp");
    rows.at("Lamp")->activeToggle->Press();
    EXPECT_FALSE(lamp->ActiveSelf());
    DestroyImmediate(lamp);
    // The row notices in the next step that its object is gone, and fades to half instead of
    // vanishing.
    Step();
    EXPECT_EQ(rows.at("Lamp")->canvasGroup->alpha, 0.5F);

    // Listed again without the lamp, the renderer left over is put away.
    const auto shown = [] {
        int count = 0;
        for (const auto& row : Scenes::FindComponents<HierarchyItemRenderer>())
            count += row->sceneObject().ActiveSelf();
        return count;
    };
    // Counted while the faded lamp row is still active, so Refresh must lower the number by
    // exactly one.
    const int before = shown();
    Scenes::FindComponent<HierarchyInfoRenderer>()->Refresh();
    EXPECT_EQ(shown(), before - 1);
}

}  // namespace
}  // namespace kvr::ui
