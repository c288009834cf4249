/*
 * Tests when tooltips appear, where they are placed and what takes them away. Most tests use a
 * small canvas with one control in the lower left corner and one in the upper right, plus an
 * overlay under which the manager puts the tip. They move a simulated pointer, step the engine and
 * read the tip's text from the overlay's children. The last test does the same on the real
 * playmat.
 */
#include "companion/tooltips/collider_tooltips.h"
#include "companion/tooltips/gryt_manager.h"
#include "companion/tooltips/register_types.h"
#include "engine/assets/scenes.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/time/time.h"
#include "support/companion/companion_test.h"
#include "support/ui/ui_test.h"

namespace kvr::companion {
namespace {

using namespace engine;
using kvr::testing::Logged::Take;

constexpr std::string_view overlay = R"({"name": "Tips", "tag": "FastFind", "RectTransform": {}, "Canvas": {},
    "GrytManager": {}, "OverlayUI": {"tooltipCanvas": "."}})";
// The template is inactive, so it is not itself on show, and its label ignores raycasts so that a
// tip can't come between the pointer and the control below.
constexpr std::string_view tip = R"({"name": "Tip", "active": false, "RectTransform": {},
    "RichLabel": {"raycastTarget": false}, "RichTextLocalizer": {}})";

/// The text of the one tooltip on the screen.
std::string shown() {
    const Transform& canvas = Scenes::Find("Tips")->transform();
    EXPECT_LE(canvas.ChildCount(), 1);
    return canvas.ChildCount() == 0 ? "" : canvas.Child(0).GetComponent<RichLabel>()->text;
}

struct OwnText : Component, IPlonTooltipSource {
    std::string GetLocalizedTooltip() override { return text; }

    std::string text;
};

class Tooltips : public kvr::testing::UiTest {
public:
    // The order matters: the types are registered before any description names them, and the asset
    // is written before "@tip" refers to it. The mouse is parked away from both controls so that
    // no wait begins early.
    Tooltips() {
        RegisterTooltipTypes();
        WriteAsset("tip.json", tip);
        manager = Build(overlay)->GetComponent<GrytManager>();
        user.MoveMouse({300, 300});
        BuildCanvas(R"([
            {"name": "Low", "RectTransform": {"anchor": [0, 0]}, "Image": {},
             "PlonTooltip": {"tooltipTemplate": "@tip", "localizationKey": "low"}},
            {"name": "High", "RectTransform": {"anchor": [1, 1]}, "Image": {},
             "PlonTooltip": {"tooltipTemplate": "@tip", "localizationKey": "high"}}])");
    }

    // 0.7 seconds is just longer than the delay before a tip shows.
    void RestOn(std::string_view name) {
        user.MoveMouse(CentreOf(name));
        StepFor(0.7F);
    }
    // Valid only while a tip is showing, since it takes the overlay's first child.
    static RectTransform& Tip() { return Scenes::Find("Tips")->transform().Child(0).rectTransform(); }

    Ref<GrytManager> manager;
};

TEST_F(Tooltips, OneShowsAfterItsDelayAndAScrollHidesItForASecond) {
    // With the time scale at zero, a tip can appear only if its delay counts unscaled time.
    Time::SetScale(0);
    user.MoveMouse(CentreOf("Low"));
    Step(37);
    EXPECT_EQ(shown(), "");
    Step(3);
    EXPECT_EQ(shown(), "low");

    user.Scroll({0, 1});
    Step();
    EXPECT_EQ(shown(), "");
    // The pointer hasn't moved since the scroll: the tip is still away after 61 steps and back
    // after 66.
    Step(60);
    EXPECT_EQ(shown(), "");
    Step(5);
    EXPECT_EQ(shown(), "low");

    At<PlonTooltip>("High")->OnPointerEnter();
    Step(64);
    EXPECT_EQ(shown(), "high");
    Destroy(ObjectAt("High"));
    Step(2);
    EXPECT_EQ(shown(), "");
}

TEST_F(Tooltips, OneOpensTowardsTheMiddleAndClearOfAFinger) {
    RestOn("High");
    // The pivot is the tip's own upper right corner, so it extends down and to the left, into the
    // screen. The control's centre lies 50 in from each edge of 1280 by 720, which gives 1230 and
    // 670.
    EXPECT_EQ(Tip().Pivot(), Vector2(1, 1));
    EXPECT_LT(Magnitude(Tip().AnchoredPosition() - Vector2(1230, 670)), 0.01F);

    // Takes the mouse off the control first, so that the finger alone causes the next tip. A
    // finger shifts it 128 sideways, from 50 to 178, and leaves the height at 50.
    user.MoveMouse({640, 360});
    user.Finger(0, TouchPhase::Began, CentreOf("Low"));
    StepFor(0.7F);
    EXPECT_EQ(Tip().Pivot(), Vector2(0, 0));
    EXPECT_LT(Magnitude(Tip().AnchoredPosition() - Vector2(50 + 128, 50)), 0.01F);
}

TEST_F(Tooltips, NoneShowsWhileAnySwitchOffIsLive) {
    RestOn("Low");
    const auto first = Add<DisableGryt>();
    const auto second = Add<DisableGryt>();
    Step(2);
    EXPECT_EQ(shown(), "");
    // One switch-off is still live, so resting on the other control shows nothing.
    first->SetEnabled(false);
    RestOn("High");
    EXPECT_EQ(shown(), "");
    DestroyImmediate(second);
    // A single step is enough here, as the pointer has already rested on the control for the full
    // delay.
    Step();
    EXPECT_EQ(shown(), "high");
    first->SetEnabled(true);
    Step();
    EXPECT_EQ(shown(), "");
}

TEST_F(Tooltips, ASourceReplacesTheKeyAndMistakesShowNothing) {
    const auto owner = NewObject();
    const auto source = owner->AddComponent<OwnText>();
    const auto tooltip = owner->AddComponent<PlonTooltip>();
    tooltip->tooltipTemplate = At<PlonTooltip>("Low")->tooltipTemplate;
    for (const std::string text : {"", "Three left"}) {
        source->text = text;
        // Switching the object off and on gives each text a fresh start before the pointer enters
        // again.
        owner->SetActive(false);
        owner->SetActive(true);
        tooltip->OnPointerEnter();
        StepFor(1);
        EXPECT_EQ(shown(), text);
    }

    At<PlonTooltip>("Low")->tooltipTemplate = nullptr;
    RestOn("Low");
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(Take("is not set"), 1);
    // The tooltip registered itself when it was enabled, so this second registration is the
    // duplicate that gets logged.
    manager->RegisterGryt(tooltip);
    EXPECT_EQ(Take("the same GryT twice"), 1);
}

TEST_F(Tooltips, AHintRaisesItsFlagAtOnce) {
    BuildCanvas(R"([{"name": "Hinted", "RectTransform": {}, "Image": {}, "HinterGryt": {"animator": "."}, "Animator":
        {"controller": {"type": "AnimatorController", "inputs": [["Mouseover"]], "layers": []}}}])");
    user.MoveMouse(CentreOf("Hinted"));
    Step();
    EXPECT_TRUE(At<Animator>("Hinted")->GetBool("Mouseover"));
    user.MoveMouse({300, 300});
    // No step lies between the move and this check: the flag falls as soon as the pointer leaves.
    EXPECT_FALSE(At<Animator>("Hinted")->GetBool("Mouseover"));
}

using PileTooltip = kvr::testing::CompanionTest;

TEST_F(PileTooltip, GoesWhenAPromptCoversTheTable) {
    Launch();
    Tap(SoloSetUp);
    // The overlay and the tooltip are added by hand once the playmat is open. The asset must be
    // written before the template is built from it.
    WriteAsset("tip.json", tip);
    Build(overlay);
    const auto tooltip = Scenes::Find("DeckPile")->AddComponent<CompanionsColliderTooltip>();
    tooltip->tooltipTemplate = Build(R"({"use": "tip"})");
    tooltip->localizationKey = "deck";
    input.MoveMouse(PointWhenShown("DeckPile"));
    StepFor(1);
    EXPECT_EQ(shown(), "deck");

    // The mouse stays over the pile, so it is the settings prompt that makes the tip go.
    Screen().OpenSettings();
    StepFor(1);
    EXPECT_EQ(shown(), "");
}

}  // namespace
}  // namespace kvr::companion
