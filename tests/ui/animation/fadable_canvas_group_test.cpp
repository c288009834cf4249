/*
 * Runs fades on a canvas group for part of their time and compares its alpha with the value worked
 * out for that moment. Some go through the component, others are routines handed to the executor.
 */
#include "ui/animation/fadable_canvas_group.h"
#include "support/logged.h"
#include "support/ui/ui_test.h"
#include "ui/animation/blocking_animation.h"

namespace kvr::ui {
namespace {

using namespace engine;

using FadableCanvasGroupTest = testing::UiTest;

TEST_F(FadableCanvasGroupTest, FadesKeepTheirSpeedAndTakeOverFromEachOther) {
    const auto fader =
        Build(R"({"CanvasGroup": {"alpha": 0.5}, "FadableCanvasGroup": {}})")->GetComponent<FadableCanvasGroup>();
    // The duration is that of a whole fade from 0 to 1, so 2 seconds mean 0.5 a second: 0.5 + 0.25
    // = 0.75, then 0.75 - 0.125 = 0.625 on the way out.
    fader->FadeIn(2);
    StepFor(0.5F);
    EXPECT_NEAR(fader->Alpha(), 0.75F, 0.01F);
    fader->FadeOut(2);
    StepFor(0.25F);
    EXPECT_NEAR(fader->Alpha(), 0.625F, 0.01F);

    fader->FadeIn(0);
    EXPECT_EQ(fader->Alpha(), 1);
    StepFor(2);
    EXPECT_EQ(fader->Alpha(), 1);
}

TEST_F(FadableCanvasGroupTest, TheDelayCountsAgainstTheDuration) {
    const auto group = Add<CanvasGroup>();
    executor->Execute(std::make_shared<AnimateCanvasGroupAlpha>(group, 1, 0.5F, 0, 1));
    StepFor(0.625F);
    // Counted from the end of the delay, alpha would be just 0.125 here.
    EXPECT_NEAR(group->alpha, 0.625F, 0.02F);
}

TEST_F(FadableCanvasGroupTest, AFadeGoesItsOwnWayAndRefusesAWayItDoesNotKnow) {
    const auto group = Add<CanvasGroup>();
    group->alpha = 0;
    using Fade = FadeCanvasGroup::FadeTypes;
    executor->Execute(std::make_shared<FadeCanvasGroup>(group, Fade::TransparentToOpaque, 2));
    StepFor(1);
    EXPECT_NEAR(group->alpha, 0.5F, 0.05F);
    StepFor(1.5F);
    const float faded = group->alpha;
    EXPECT_GT(faded, 0.95F);

    // The value 2 is no known fade: the routine logs it and completes without touching alpha.
    const auto unknown = std::make_shared<FadeCanvasGroup>(group, static_cast<Fade>(2), 1);
    executor->Execute(unknown);
    StepFor(1.5F);
    EXPECT_TRUE(unknown->Completed());
    EXPECT_EQ(testing::Logged::Take("fadeType: 2"), 1);
    EXPECT_EQ(group->alpha, faded);
}

}  // namespace
}  // namespace kvr::ui
