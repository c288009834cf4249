/*
 * Fires named triggers at a lamp built from JSON and reads the result from its Animator.
 * TriggeredEvents looks up the trigger name and calls ToggleParameterBehaviour, which sets the
 * boolean "Lit".
 */
#include "core/animation/toggle_parameter_behaviour.h"
#include "core/animation/triggered_events.h"
#include "core/register_types.h"
#include "engine/scene/instantiate.h"
#include "support/engine_test.h"

namespace kvr::core {
namespace {

using namespace engine;
namespace Logged = testing::Logged;

class AnimationHooks : public testing::EngineTest {
public:
    // The component types must be registered before Build can create them by name.
    AnimationHooks() { core::RegisterTypes(); }

    Ref<SceneObject> BuildLamp() {
        return Build(R"({
            "ToggleParameterBehaviour": {"parameterName": "Lit", "startsActive": true},
            "Animator": {"controller": {"type": "AnimatorController", "inputs": [{"name": "Lit"}]}},
            "TriggeredEvents": {"triggeredEvents": [
                {"EventName": "Flip", "TriggeredEvent": "Toggle"},
                {"EventName": "Douse", "TriggeredEvent": {"call": "SetParameterInverse", "with": true}},
                {"EventName": "Twice", "TriggeredEvent": "Toggle"},
                {"EventName": "Twice"}]}})");
    }

    static bool IsLit(const Ref<SceneObject>& lamp) { return lamp->GetComponent<Animator>()->GetBool("Lit"); }
};

TEST_F(AnimationHooks, ATriggerRaisesOnlyTheEventOfItsExactAndUniqueName) {
    const auto lamp = BuildLamp();
    const auto events = lamp->GetComponent<TriggeredEvents>();
    EXPECT_TRUE(IsLit(lamp));

    // The state carries over from row to row. "Flip" turns the lamp off and on, "flip" matches
    // nothing, and "Douse" sets the inverse of true, so a second one leaves it off.
    const std::pair<const char*, bool> rows[] = {
        {"Flip", false}, {"Flip", true}, {"flip", true}, {"Douse", false}, {"Douse", false}};
    for (const auto& [trigger, lit] : rows) {
        events->FireEvents(trigger);
        EXPECT_EQ(IsLit(lamp), lit) << trigger;
    }
    EXPECT_EQ(Logged::Take("No events found for trigger name: flip"), 1);

    // Two entries share this name, so the call throws before it raises either, and the lamp stays
    // off.
    EXPECT_THROW(events->FireEvents("Twice"), InvalidOperationException);
    EXPECT_FALSE(IsLit(lamp));
}

TEST_F(AnimationHooks, ACopyDrivesItsOwnAnimator) {
    const auto lamp = BuildLamp();
    const auto copy = Instantiate(lamp);
    // The copied event must call the copy's own component, not the one it was copied from.
    copy->GetComponent<TriggeredEvents>()->FireEvents("Flip");
    EXPECT_TRUE(IsLit(lamp));
    EXPECT_FALSE(IsLit(copy));
}

}  // namespace
}  // namespace kvr::core
