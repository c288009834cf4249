/*
 * Checks small widgets by the traces they leave: text written to a label, the colour of a graphic,
 * the state of a canvas group, or a list of reported results. The first three tests build their
 * objects from descriptions and then click or call into them. The resolver test defines its own
 * condition and resolver types and steps frames between changes.
 */
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/label.h"
#include "support/ui/ui_test.h"
#include "ui/widgets/animated_toggle.h"
#include "ui/widgets/button_widgets.h"
#include "ui/widgets/canvas_group_widgets.h"
#include "ui/widgets/validation_resolver.h"

namespace kvr::ui {
namespace {

using namespace engine;

using WidgetsTest = testing::UiTest;

TEST_F(WidgetsTest, ExactlyOneTabIsSelectedAndItIgnoresClicks) {
    BuildCanvas(R"([{"name": "Log", "Label": {}},
        {"name": "Tabs", "HorizontalLayoutGroup": {"childForceExpandWidth": true, "childForceExpandHeight": true},
         "AnimatedToggleGroup": {"toggles": ["A", "B"]}, "children": [
            {"each": ["A", "B"], "name": "$item", "EmptyImage": {}, "Animator": {},
             "AnimatedToggle": {"onSelected": {"call": "text", "on": "Log:Label", "with": "$item"}}}]}])");
    // A reference to the label's own text, which each selection overwrites with the name of its
    // tab. Every check empties it again, so an empty text means that no selection was reported
    // since the last one.
    std::string& log = At<Label>("Log")->text;
    EXPECT_EQ(std::exchange(log, ""), "A");
    // Pairs the tab to click with the text expected from it. A is already selected at the start,
    // so its first click reports nothing, and neither does the second click on B.
    for (const auto& [tab, selected] : {std::pair{"A", ""}, {"B", "B"}, {"B", ""}, {"A", "A"}}) {
        user.Click(CentreOf(tab));
        EXPECT_EQ(std::exchange(log, ""), selected);
    }
}

TEST_F(WidgetsTest, ACaptionAndAnIconGreyWithTheirButtonAndGetTheirColourBack) {
    BuildCanvas(R"([{"name": "Go", "Button": {"interactable": false},
                     "children": [{"name": "Caption", "Label": {}, "DisableButtonText": {}},
                                  {"name": "Icon", "Image": {}, "DisableButtonText": {}}]}])");
    // The button starts out disabled, so both graphics must already be grey without any change of
    // state.
    EXPECT_EQ(At<Label>("Caption")->color.r, 0.5F);
    EXPECT_EQ(At<Image>("Icon")->color.r, 0.5F);
    At<Button>("Go")->SetInteractable(true);
    Step();
    EXPECT_EQ(At<Label>("Caption")->color, Color::White);
    EXPECT_EQ(At<Image>("Icon")->color, Color::White);
}

TEST_F(WidgetsTest, ALockedGroupIsUnlockedOnlyUntilTheFrameEndsOrItsDialogsClose) {
    const auto object = Build(R"({"tag": "FastFind", "CanvasGroup": {}, "CanvasInteractionController": {},
                                  "RecycleCanvasGroupNonInteractable": {}})");
    const auto group = object->GetComponent<CanvasGroup>();
    CanvasInteractionController::Increment();
    CanvasInteractionController::Increment();
    // One of the two locks is still held after this, so the group stays locked until the event
    // below opens it.
    CanvasInteractionController::Decrement();
    object->GetComponent<RecycleCanvasGroupNonInteractable>()->Event_ResetGroupForNonInteractable();
    EXPECT_TRUE(group->interactable);
    Step();
    EXPECT_FALSE(group->interactable);
    // Releases the last lock, which opens the group at once, without a frame in between.
    CanvasInteractionController::Decrement();
    EXPECT_TRUE(group->interactable);
}

struct Condition : Component {
    bool Valid() const { return holds; }

    bool holds = false;
};

struct Resolver : AbstractValidationResolver<Condition> {
    // Records the combined result at each call, so the length of the list also shows how often the
    // resolver reported.
    void onValidate() override { results.push_back(Valid()); }

    std::vector<bool> results;
};

TEST_F(WidgetsTest, AResolverReportsItsFirstResultAndEachChange) {
    const auto resolver = Add<Resolver>();
    const auto first = resolver->sceneObject().AddComponent<Condition>();
    resolver->sceneObject().AddComponent<Condition>();
    Step(2);
    // One of the two conditions now holds, which is not enough under the initial type. The result
    // stays false, and no second entry may appear.
    first->holds = true;
    Step(2);
    EXPECT_EQ(resolver->results, std::vector{false});
    // The conditions stay as they are. Only the rule changes, and the one that holds now suffices,
    // so true is reported as a change.
    resolver->type = Resolver::ActiveType::Any;
    Step(2);
    EXPECT_EQ(resolver->results, (std::vector{false, true}));
}

}  // namespace
}  // namespace kvr::ui
