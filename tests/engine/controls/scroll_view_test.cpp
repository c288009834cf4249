/*
 * Drives a scroll view by hand-made pointer events, with a step after each drag as in real frames,
 * and reads how far its content has moved.
 */
#include "engine/controls/scroll_view.h"

#include "support/engine_test.h"

namespace kvr::engine {
namespace {

/// A view of 100 x 100 onto the top of a content that is 1100 tall.
class Scrolling : public kvr::testing::EngineTest {
public:
    Scrolling() {
        view = Build(R"({"RectTransform": {}, "ScrollView": {"content": "Content", "horizontal": false}, "children": [
            {"name": "Content", "RectTransform": {"anchor": [0.5, 1], "sizeDelta": [300, 1100]}}]})")
                   ->GetComponent<ScrollView>();
        Step();
    }

    /// Upwards by 10 a frame, and then resting before it lets go.
    void Flick(int restingFrames) {
        // The sideways 5 must have no effect, since the view has horizontal scrolling off.
        PointerEventData event{.delta = {5, 10}};
        view->OnInitializePotentialDrag(event);
        for (int frame = 0; frame < 10; ++frame) {
            view->OnDrag(event);
            Step();
        }
        Step(restingFrames);
        view->OnEndDrag(event);
    }
    float Scrolled() const { return view->content->AnchoredPosition().y; }

    Ref<ScrollView> view;
};

TEST_F(Scrolling, AFlickGlidesToRestButADragThatRestedStays) {
    Flick(32);
    StepFor(1);
    // Ten frames of 10 make 100; the rest before letting go has used up the speed.
    EXPECT_EQ(view->content->AnchoredPosition(), Vector2(0, 100));

    Flick(0);
    StepFor(3);
    // The hand alone brings it from 100 to 200, so anything beyond is the glide.
    EXPECT_GT(Scrolled(), 300);
    int changes = 0;
    const Subscription counting = view->onValueChanged.Subscribe([&](Vector2) { ++changes; });
    StepFor(1);
    EXPECT_EQ(changes, 0);
}

TEST_F(Scrolling, TheContentStaysInViewUnderTheWheelAndWhenItShrinks) {
    PointerEventData wheel{.scrollDelta = {0, -100}};
    view->OnScroll(wheel);
    // The whole range is 1100 - 100 = 1000, and position 0 is the bottom. At 400 the range shrinks
    // to 300, and content shorter than the view has none.
    EXPECT_FLOAT_EQ(Scrolled(), 1000);
    EXPECT_FLOAT_EQ(view->NormalizedPosition().y, 0);

    view->content->SetSizeDelta({300, 400});
    Step();
    EXPECT_FLOAT_EQ(Scrolled(), 300);
    view->content->SetSizeDelta({300, 60});
    Step();
    EXPECT_FLOAT_EQ(Scrolled(), 0);
}

}  // namespace
}  // namespace kvr::engine
