/*
 * Wires small event components together and checks what comes out at the far end: an animator
 * flag, a count of outputs, or a string of the events told.
 */
#include "engine/animation/animator.h"
#include "engine/controls/toggle.h"
#include "support/ui/ui_test.h"
#include "ui/circuits/end_of_frame_circuit.h"
#include "ui/circuits/model_events.h"

namespace kvr::ui {
namespace {

using namespace engine;

using CircuitsTest = testing::UiTest;

TEST_F(CircuitsTest, AToggleDrivesAnAnimatorThroughWiredCircuits) {
    const auto object = Build(R"({"use": "widgets/fader", "Toggle": {"onValueChanged": "Input_BoolValue"},
        "InvertBool": {"output_InverseValue": "Event_AttemptTrigger"},
        "TriggerIfTrueOrFalse": {"whenTrue": false, "onTrigger": "Event_ToggleBoolValue"},
        "SetAnimParam": {"animators": ["."], "paramName": "Visible"}})");
    // A press that turns the toggle on is inverted to false, which fires the trigger and flips
    // Visible; a press that turns it off fires nothing. So four presses give true, true, false,
    // false.
    for (const bool visible : {true, true, false, false}) {
        object->GetComponent<Toggle>()->Press();
        EXPECT_EQ(object->GetComponent<Animator>()->GetBool("Visible"), visible);
    }
}

TEST_F(CircuitsTest, SeveralInputsGiveOneOutputAtTheEndOfTheFrame) {
    const auto circuit = Add<EventAtEndOfFrameCircuit>();
    int outputs = 0;
    const Subscription counting = circuit->output_onEndOfFrame.Subscribe([&] { ++outputs; });
    for (int input = 0; input < 3; ++input) circuit->Input_BeginEndOfFrameWait();
    EXPECT_EQ(outputs, 0);
    Step(3);
    EXPECT_EQ(outputs, 1);

    // A wait still pending when the circuit is destroyed gives no output, so the count stays at 1.
    circuit->Input_BeginEndOfFrameWait();
    DestroyImmediate(circuit);
    Step(2);
    EXPECT_EQ(outputs, 1);
}

// Four pages, with the page number as version, so turning a page is what marks a change.
struct Book : Component, IPaginatedDisplay {
    std::uint64_t Version() override { return page; }
    bool CanDecrementDisplay() const override { return page > 1; }
    bool CanIncrementDisplay() const override { return page < 4; }

    std::uint64_t page = 1;
};

TEST_F(CircuitsTest, PagingEventsTellOnlyOfChanges) {
    const auto book = Add<Book>();
    const auto events = book->sceneObject().AddComponent<EventsForCanPageDisplay>();
    std::string told;
    events->onCanDecrement.Add(book.Get(), [&](bool can) { told += can ? '<' : '['; });
    events->onCanIncrement.Add(book.Get(), [&](bool can) { told += can ? '>' : ']'; });
    for (; book->page <= 4; ++book->page) Step();
    // Page 1 tells both states, [ and >. Page 2 adds < as going back becomes possible, page 3 adds
    // nothing, and page 4 adds ] at the end.
    EXPECT_EQ(told, "[><]");
}

}  // namespace
}  // namespace kvr::ui
