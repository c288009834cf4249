/*
 * Follows a tooltip from the pointer to the text on screen. A simulated user moves a mouse or
 * fingers over controls, the processor finds the source under them, and a TooltipActivator decides
 * when its text is due. Most tests poll that activator frame by frame through ShownAfter and
 * compare the text. The last one loads the tooltip template instead and measures where its panel
 * lands.
 */
#include "core/text/to_text.h"
#include "engine/assets/scenes.h"
#include "support/engine/screenshots.h"
#include "support/ui/pointed_things_test.h"
#include "ui/tooltips/older/tooltip_processor.h"
#include "ui/tooltips/older/tooltip_sources.h"
#include "ui/tooltips/tooltip_view.h"

namespace kvr::ui {
namespace {

using namespace engine;
using enum TouchPhase;

class TooltipsTest : public testing::PointedThingsTest {
public:
    // The members below are initialised before this body runs, so both controls and the processor
    // exist when the two frames pass.
    TooltipsTest() { Step(2); }

    // The text is pasted into the description as it is, so it must not contain quotes or
    // backslashes.
    Ref<SceneObject> BuildControl(Vector2 at, const std::string& text) {
        return BuildThing(at, R"("Button": {}, "SelectableStringTooltipSource": {"disabledTooltipString": "Not now",
            "tooltipString": ")" + text +
                                  "\"}");
    }

    /// Polls in every frame, as a view does.
    std::string ShownAfter(float seconds) {
        // With 0 seconds the loop is skipped, and the result is what the activator shows at this
        // moment.
        for (float t = 0; t < seconds; t += FrameSeconds) {
            activator.Version();
            Step();
        }
        return activator.ActiveTooltip() ? core::ToText(activator.ActiveTooltip()->Data()) : "";
    }

    // Members are initialised in the order of declaration, so the two points must stay above the
    // controls that are built from them.
    const Vector2 onOre{200, 200};
    const Vector2 onForge{400, 200};
    Ref<SceneObject> ore = BuildControl(onOre, "Ore");
    Ref<SceneObject> forge = BuildControl(onForge, "Forge");
    // The first number is the delay under a mouse, the second the delay under a finger, both in
    // seconds.
    TooltipActivator activator{0.5F, 1, {Add<older::InputManagerTooltipProcessor>()}};
};

TEST_F(TooltipsTest, EachHoveredSourceWaitsItsOwnDelayAndAButtonOrItsEndHidesIt) {
    user.MoveMouse(onOre);
    EXPECT_EQ(ShownAfter(0.45F), "");
    EXPECT_EQ(ShownAfter(0.1F), "Ore");
    // The time spent on Ore does not count for Forge: nothing shows after 0.45 seconds, and the
    // text appears once 0.5 have passed.
    user.MoveMouse(onForge);
    EXPECT_EQ(ShownAfter(0.45F), "");
    EXPECT_EQ(ShownAfter(0.1F), "Forge");

    user.MouseDown();
    EXPECT_EQ(ShownAfter(1), "");
    user.MouseUp();
    EXPECT_EQ(ShownAfter(0.6F), "Forge");

    // Taken while Forge is shown, so the destruction of its control has to move it.
    const std::uint64_t version = activator.Version();
    DestroyImmediate(forge);
    EXPECT_EQ(ShownAfter(0.1F), "");
    EXPECT_NE(activator.Version(), version);
}

TEST_F(TooltipsTest, AFingerKeepsTheSourceItWentDownOnUntilASecondOneComes) {
    // Removes the delay for the cursor only. The finger below still waits its full second, so
    // nothing shows after 0.9 seconds and Ore does by 1.1.
    ore->AddComponent<TooltipDelayOverride>()->CursorDelay = 0;
    user.Finger(0, Began, onOre);
    user.Finger(0, Moved, onForge);
    EXPECT_EQ(ShownAfter(0.9F), "");
    EXPECT_EQ(ShownAfter(0.2F), "Ore");
    user.Finger(1, Began, onOre);
    EXPECT_EQ(ShownAfter(2), "");

    // Both fingers are lifted before the mouse takes over. Its delay is 0 here, so the text is
    // there without another frame.
    user.Finger(0, Ended, onForge);
    user.Finger(1, Ended, onOre);
    user.MoveMouse(onOre + 1.0F);
    EXPECT_EQ(ShownAfter(0), "Ore");
}

TEST_F(TooltipsTest, TheVersionOfAShownTooltipMovesOnlyWithItsText) {
    user.MoveMouse(onOre);
    ShownAfter(1);
    const std::uint64_t version = activator.Version();
    ShownAfter(1);
    EXPECT_EQ(activator.Version(), version);

    ore->GetComponent<Selectable>()->SetInteractable(false);
    // No frame passes between the change and this check, so polling alone must notice that the
    // text is now the disabled one.
    EXPECT_NE(activator.Version(), version);
    EXPECT_EQ(ShownAfter(0), "Not now");
}

TEST_F(TooltipsTest, AToggleSourceFollowsItsToggleButIsNoneThatTheProcessorFinds) {
    const auto thing = BuildThing({600, 200}, R"("Toggle": {"isOn": true},
        "ToggleActiveTooltipSource": {"tooltipString": "On", "disabledTooltipString": "Off"})");
    user.MoveMouse({600, 200});
    EXPECT_EQ(ShownAfter(1), "");

    // Asked directly, the source works, so the empty text above comes from the processor not
    // finding it.
    const auto source = thing->GetComponent<ITooltipSource>();
    const std::uint64_t version = source->Version();
    thing->GetComponent<Toggle>()->SetIsOn(false);
    EXPECT_NE(source->Version(), version);
    EXPECT_EQ(core::ToText(source->Data()), "Off");
}

TEST_F(TooltipsTest, TheTemplateShowsTheTextOnTheSideThatHasRoomAndWithinTheScreen) {
    testing::OpenOffscreenWindow({1280, 720});
    Build(R"({"use": "templates/ui/tooltips"})");
    BuildControl({1200, 20}, "A forge turns two ore into one tool, once in each round.");
    // The panel belongs to the template and not to the fixture's activator, so plain frames are
    // stepped here instead of calling ShownAfter.
    const auto panelWhenOver = [this](Vector2 point) {
        user.MoveMouse(point);
        StepFor(0.6F);
        return core::ScreenRect::FromRectTransform(*At<RectTransform>("Tooltips/Panel"), At<Camera>("TooltipCamera"));
    };
    const float gap = 9.6F;

    const core::ScreenRect besideOre = panelWhenOver(onOre);
    EXPECT_EQ(At<TextGraphic>("Panel/Text")->text, "Ore");
    // The control is centred on x 200 and reaches 50 to each side, so the panel starts one gap to
    // the right of 250.
    EXPECT_NEAR(besideOre.Left(), 250 + gap, 0.5F);
    EXPECT_NEAR(besideOre.Center().y, 200, 0.5F);

    const core::ScreenRect inCorner = panelWhenOver({1200, 20});
    testing::OfferScreenshot("tooltip");
    // Only 1280 - 1250 = 30 pixels are free to the right of this control, so the panel goes to its
    // left and ends one gap before 1200 - 50 = 1150.
    EXPECT_NEAR(inCorner.Right(), 1150 - gap, 0.5F);
    // The panel is kept inside the screen at the bottom, where a tall one centred on y 20 would
    // run over the edge.
    EXPECT_NEAR(inCorner.Bottom(), 14, 0.5F);
    EXPECT_GT(inCorner.Height, besideOre.Height);

    user.MoveMouse({640, 600});
    EXPECT_FALSE(Scenes::Find("Tooltips/Panel"));
}

}  // namespace
}  // namespace kvr::ui
