/*
 * Plays mouse, touch and keyboard input against a small scene and checks what the input managers,
 * gestures and filters report. The fixture builds the managers and a pile whose child carries the
 * collider. An EventLog turns the events of one source into a line of short names, and a test
 * steps frames and compares that line with the order it expects. Reading the line empties it, so
 * an expectation covers only what came since the last reading.
 */
#include "engine/base/type_names.h"
#include "engine/device/application.h"
#include "input/clicks/click_dispatcher.h"
#include "input/filters/delay_repeated_input_direction.h"
#include "input/filters/input_cooldown_pass_through.h"
#include "input/filters/press_filters.h"
#include "input/gestures/drag_dispatcher.h"
#include "input/gestures/touch_swipe_handler.h"
#include "input/gestures/two_finger_gestures.h"
#include "input/mouse/mouse_manager.h"
#include "input/register_types.h"
#include "support/content/content_test.h"
#include "support/engine/input_driver.h"

namespace kvr::input {
namespace {

using namespace engine;
using enum TouchPhase;
using ::testing::ElementsAre;

/// Notes the events of one source by their class names, less "Event".
struct EventLog : Tracked {
    // E may be a base class, since the listener also hears events derived from it. Following
    // PressEvent logs both PressStarted and PressEnded.
    template <class E>
    void Follow(const core::EventSource& source) {
        core::EventExtensions::AddListener<E>(source, this, &EventLog::note);
    }

    // The name comes from the event's dynamic type, so a base reference still logs the derived
    // class. A ClickedEvent with Consecutive 2 becomes "Clicked2". A name without "Event" in it,
    // such as MouseWithinChanged, is kept whole because rfind then gives npos.
    void note(core::KVREvent& event) {
        const std::string name = SimpleNameOf(typeid(event));
        text += (text.empty() ? "" : " ") + name.substr(0, name.rfind("Event"));
        if (const auto* click = dynamic_cast<ClickedEvent*>(&event)) text += std::to_string(click->Consecutive);
        if (const auto* drag = dynamic_cast<DragEndedEvent*>(&event)) swipe = InputUtil::GetSwipeDirection(*drag);
    }

    // Leaves swipe as it was; only text is emptied.
    std::string Take() { return std::exchange(text, ""); }

    std::string text;
    // Empty until a first drag ends, then the direction of the latest one.
    std::optional<InputUtil::SwipeDirection> swipe;
};

class Presses : public kvr::testing::ContentTest {
public:
    // The managers must exist before InputManager::Find, and the two frames at the end let them
    // start before a test sends input.
    Presses() {
        RegisterTypes();
        Add<core::EventDispatcher>();
        managers = Build(R"({"tag": "FastFind", "InputManager": {"mouseTimeout": 1}, "ClickDispatcher": {},
            "DragDispatcher": {}, "MultitouchInputManager": {}, "MouseManager": {}, "Camera": {}})");
        pile = Build(R"({"Transform": {"position": [0, 0, 3]}, "children": [{"BoxCollider": {}}]})")->transform();
        manager = InputManager::Find();
        Step(2);
    }

    /// The card is the pile's child.
    const Vector2 onCard{640, 360};
    // Far enough from the middle of the 1280 by 720 screen to miss the card.
    const Vector2 beside{100, 100};
    kvr::testing::InputDriver user{*this};
    Ref<SceneObject> managers;
    Ref<Transform> pile;
    Ref<InputManager> manager;
    EventLog log;
};

// The changes of a row are submitted before a single Step, so they fall into one frame and must
// come out in order, none merged away.
TEST_F(Presses, ChangesOfAButtonWithinOneFrameAreAllReported) {
    log.Follow<PressEvent>(manager);
    // The rows build on each other: the button stays as the previous row left it. The second row
    // ends with it down, which is why the third can begin with a release and log PressEnded first.
    const std::tuple<std::vector<bool>, const char*, std::size_t> frames[] = {
        {{true, false}, "PressStarted PressEnded", 0},
        {{true, false, true}, "PressStarted PressEnded PressStarted", 1},
        {{false, true}, "PressEnded PressStarted", 1},
        {{false, true, false}, "PressEnded PressStarted PressEnded", 0}};
    for (const auto& [changes, events, held] : frames) {
        for (const bool down : changes) Input::Submit(input_event::MouseButton{0, down});
        Step();
        EXPECT_EQ(log.Take(), events);
        EXPECT_EQ(manager->Presses().size(), held);
    }
}

// With each component of the managers disabled, the new position can only come from the press
// itself. After the managers are destroyed the press still knows what it went down on, and Up
// stays empty because the finger was never lifted.
TEST_F(Presses, AHeldPressSamplesByItselfAndOutlivesItsManager) {
    user.Finger(0, Began, onCard);
    const PressPtr press = manager->Presses().at(0);
    for (const Ref<Component>& component : managers->GetComponents<Component>()) component->SetEnabled(false);
    user.Finger(0, Moved, beside);
    EXPECT_EQ(press->Current().Position, beside);
    DestroyImmediate(managers);
    Step(2);
    EXPECT_TRUE(press->Down().Contains(pile));
    EXPECT_FALSE(press->Up());
}

// The frame of the cancel logs nothing new. The end arrives with the next frame, ahead of the
// start of the finger that comes down in it, so the two presses never swap order.
TEST_F(Presses, ACancelledTouchEndsAFrameLaterEvenWhenItsIdIsTakenAtOnce) {
    log.Follow<PressEvent>(manager);
    user.Finger(0, Began, onCard);
    user.Finger(0, Canceled, onCard);
    EXPECT_EQ(log.Take(), "PressStarted");
    user.Finger(1, Began, beside);
    EXPECT_EQ(log.Take(), "PressEnded PressStarted");
    user.Finger(1, Canceled, beside);
    // The second cancel has no later finger to bring the next frame, so the test steps it itself.
    Step();
    EXPECT_EQ(log.Take(), "PressEnded");
}

// Follows the cursor through its states: none before the mouse moves, gone after a tap, back after
// the slightest move, and gone with the mouse target once the application loses focus.
TEST_F(Presses, TheCursorFollowsTheUseOfTheMouse) {
    EXPECT_FALSE(manager->Cursor());
    user.MoveMouse(onCard);
    // Longer than the mouseTimeout of 1 in the fixture, yet a mouse at rest must still count as
    // over the pile.
    StepFor(2);
    EXPECT_TRUE(manager->IsMouseOver(pile));
    user.Tap(beside);
    EXPECT_FALSE(manager->Cursor());
    user.MoveMouse(onCard + 1.0F);
    EXPECT_TRUE(manager->Cursor());
    Application::NotifyFocus(false);
    Step();
    EXPECT_FALSE(manager->Cursor() || MouseManager::MouseTarget());
}

// The platform is set before the keys, and the plain mouse button must then come out as RIGHT. The
// size is asserted because the next line indexes the list, and the cast to a reference throws if
// the press is no MousePress.
TEST_F(Presses, ControlClickOnAMacIsARightPress) {
    device->profile.platform = RuntimePlatform::Mac;
    user.KeyDown(KeyCode::LeftControl);
    user.MouseDown();
    ASSERT_EQ(manager->Presses().size(), 1U);
    EXPECT_EQ(dynamic_cast<const MousePress&>(*manager->Presses()[0]).Button, core::MouseButton::RIGHT);
}

// Count by count: the second click follows at once in the same place and gives 2. The third is 40
// off and starts again at 1, the fourth comes 0.3 s later and is 1 too. The first tap differs from
// the click before it in place and in kind, so it is 1, and the second tap pairs with it as 2.
TEST_F(Presses, QuickNearClicksCountUpOnTheAncestorsToo) {
    log.Follow<TransformPressEvent>(pile);
    user.Click(onCard);
    user.Click(onCard);
    user.Click(onCard + 40.0F);
    StepFor(0.3F);
    user.Click(onCard + 40.0F);
    user.Tap(onCard);
    user.Tap(onCard);
    EXPECT_EQ(log.Take(), "Down Clicked1 Down Clicked2 Down Clicked1 Down Clicked1 Down Clicked1 Down Clicked2");
}

// The second finger comes down on the same card and lifts again without adding a Down or an Up.
// Moving off ends the long press before the drag starts, and the release ends the drag before Up;
// no Clicked follows.
TEST_F(Presses, AHoldBecomesALongPressUntilItMovesOffAsADragAndASecondFingerIsIgnored) {
    log.Follow<TransformPressEvent>(pile);
    user.Finger(0, Began, onCard);
    user.Finger(1, Began, onCard);
    StepFor(0.3F);
    user.Finger(1, Ended, beside);
    EXPECT_EQ(log.Take(), "Down LongPressStarted");
    user.Finger(0, Moved, beside);
    StepFor(0.3F);
    user.Finger(0, Ended, beside);
    EXPECT_EQ(log.Take(), "LongPressEnded DragStarted DragEnded Up");
    // The finger went 540 across, but out of a long press and with a rest of 0.3 s before it
    // lifted, and that makes no swipe. The quick drag below goes 90 left and 20 up, and counts as
    // Left.
    EXPECT_EQ(log.swipe, InputUtil::SwipeDirection::None);

    user.Drag(onCard, onCard + Vector2(-90, 20));
    EXPECT_EQ(log.swipe, InputUtil::SwipeDirection::Left);
}

// The wait of 0.5 s is beyond the 0.3 s that is enough for a long press, so the timed part of the
// press also runs with its target gone. The release must still be reported.
TEST_F(Presses, AnObjectMayBeDestroyedWhileItIsPressed) {
    user.Finger(0, Began, onCard);
    DestroyImmediate(pile->sceneObject());
    StepFor(0.5F);
    user.Finger(0, Ended, beside);
    EXPECT_TRUE(manager->AnyPressEnded());
}

// The third finger stops the pinch, and when the first lifts, the two that remain must not form a
// new gesture: the log holds one start and one end. After that GetPress throws instead of giving a
// stale press.
TEST_F(Presses, TwoFingersPinchAndTurnAndAThirdDoesNotStandIn) {
    const auto pinch = Add<PinchGesture>();
    const auto turn = Add<RotateGesture>();
    Step();
    log.Follow<GestureEvent>(pinch->TwoFingerGesture);
    user.Finger(0, Began, {400, 300});
    user.Finger(1, Began, {200, 300});
    EXPECT_EQ(pinch->Delta(), 0);
    user.Finger(1, Moved, {400, 200});
    // The fingers were 200 apart and are now 100 apart: 200 * 200 - 100 * 100 = 30000, divided by
    // the squared screen diagonal. Coming closer gives a positive value.
    EXPECT_FLOAT_EQ(pinch->Delta(), 30000.0F / (1280 * 1280 + 720 * 720));
    EXPECT_FLOAT_EQ(turn->Delta(), -90);
    user.Finger(2, Began, beside);
    EXPECT_EQ(pinch->Delta(), 0);
    user.Finger(0, Ended, {400, 300});
    EXPECT_EQ(log.Take(), "GestureStarted GestureEnded");
    EXPECT_THROW(pinch->TwoFingerGesture->GetPress(1), ArgumentException);
}

// The box stands at depth 2, in front of the card at 3, so presses at onCard land on it. Both
// lists must agree: the place has to match, and so does the button.
TEST_F(Presses, FiltersJudgeAPressByItsButtonAndByWhereItStartsAndEnds) {
    const auto actions = Build(R"({"Transform": {"position": [0, 0, 2]}, "BoxCollider": {},
        "FilterPressWithinHierarchy": {}, "MouseButtonFilter": {"mouseFlags": 5},
        "FilteredPressEventActions": {"matchAll": [".:FilterPressWithinHierarchy"], "matchAny": [".:MouseButtonFilter"]}})")
                             ->GetComponent<FilteredPressEventActions>();
    std::string verdicts;
    const Subscription passed = actions->onSuccess.Subscribe([&](auto&) { verdicts += '+'; });
    const Subscription failed = actions->onFail.Subscribe([&](auto&) { verdicts += '-'; });
    user.Drag(onCard, beside);
    user.Click(onCard, 1);
    user.Click(onCard, 2);
    user.Tap(onCard);
    // Two verdicts for each press, one at its start and one at its end. The drag passes on the box
    // and fails beside it, "+-". Button 1 gives "--" and button 2 gives "++", as 5 has bits 0 and
    // 2 set but not bit 1. The tap has no mouse button and gives "--".
    EXPECT_EQ(verdicts, "+---++--");
}

// Four drags, two swipes. 150 up counts, 140 down is too short, and the drag from the bare cover
// is dropped. The last one starts on the same cover once it is marked and counts as Down, for it
// ends 260 lower, although it runs further sideways.
TEST_F(Presses, ALongSwipeCountsUnlessItStartsOnUnmarkedInterface) {
    using enum TouchSwipeHandler::SwipeDirection;
    std::vector<TouchSwipeHandler::SwipeDirection> swipes;
    const Subscription listening =
        Add<TouchSwipeHandler>()->onSwipe.Subscribe([&](auto way) { swipes.push_back(way); });
    user.Drag(onCard, onCard + Vector2(0, 150));
    user.Drag(onCard, onCard - Vector2(0, 140));
    const auto cover = Build(R"({"RectTransform": {}, "Canvas": {}, "Image": {}})");
    user.Drag(onCard, beside);
    cover->AddComponent<TouchSwipeRaycastTarget>();
    user.Drag(onCard, beside);
    EXPECT_THAT(swipes, ElementsAre(Up, Down));
}

// The cancelled finger and the last one share id 0. Were the cancelled swipe still kept under that
// id, the last release, 150 higher, would complete it and add a second Up.
TEST_F(Presses, AFingerThatIsCancelledLeavesNoSwipeForTheNextUnderItsIdToFinish) {
    using enum TouchSwipeHandler::SwipeDirection;
    device->profile.platform = RuntimePlatform::Android;
    std::vector<TouchSwipeHandler::SwipeDirection> swipes;
    const Subscription listening =
        Add<TouchSwipeHandler>()->onSwipe.Subscribe([&](auto way) { swipes.push_back(way); });
    user.Finger(0, Began, onCard);
    user.Finger(0, Ended, onCard + Vector2(0, 150));
    user.Finger(0, Began, onCard);
    user.Finger(0, Canceled, onCard);
    // The next finger starts on interface that no swipe may start on, so it has no swipe of its own.
    Build(R"({"RectTransform": {}, "Canvas": {}, "Image": {}})");
    user.Finger(0, Began, onCard);
    user.Finger(0, Ended, onCard + Vector2(0, 150));
    EXPECT_THAT(swipes, ElementsAre(Up));
}

// The 1 comes too early. At 0.5 s the listener throws on -1, which leaves the cooldown unstarted,
// so 2 passes at once and starts it. 3 and 4 come 0 and 0.3 s later and are refused without
// starting it anew, so 5 passes after 0.6 s.
TEST_F(Presses, ACooldownLetsAValueThroughOnceItHasRunAndRestartsOnlyWithAValueThatWentThrough) {
    const auto cooldown =
        Build(R"({"InputCooldownPassThrough": {"cooldown": 0.5}})")->GetComponent<InputCooldownPassThrough>();
    std::vector<float> passed;
    const Subscription listening = cooldown->inputAction.Subscribe([&](float value) {
        if (value < 0) throw InvalidOperationException("refused");
        passed.push_back(value);
    });
    cooldown->PassThrough(1);
    StepFor(0.5F);
    EXPECT_THROW(cooldown->PassThrough(-1), InvalidOperationException);
    cooldown->PassThrough(2);
    cooldown->PassThrough(3);
    StepFor(0.3F);
    cooldown->PassThrough(4);
    StepFor(0.3F);
    cooldown->PassThrough(5);
    EXPECT_THAT(passed, ElementsAre(2, 5)) << "the first cooldown runs from start-up";
}

// The values come 0.2 s apart. Of the three 1s two get through, so one repeat is held back. The
// -0.5 is not passed on although its sign is opposite, while the full -1 passes only 0.2 s after a
// 1.
TEST_F(Presses, AHeldDirectionRepeatsAfterTheDelayAndTheOppositePassesAtOnce) {
    Add<AxialSelectionNavigator>();
    const auto delay = Add<DelayRepeatedInputDirection>();
    std::vector<float> passed;
    const Subscription listening = delay->OnValidInput.Subscribe([&](float way) { passed.push_back(way); });
    for (const float way : {1.0F, 1.0F, -0.5F, 1.0F, -1.0F}) {
        StepFor(0.2F);
        delay->Event_HandleInput(way);
    }
    EXPECT_THAT(passed, ElementsAre(1, 1, -1));
}

// The third click begins a new pair instead of counting on. The first drag is released beside the
// card, yet the pile hears its MouseUp because the press began there. The second ends where it
// began and is still no click.
TEST_F(Presses, MouseClicksPairUpAndBubbleFromWhereThePressBegan) {
    log.Follow<MouseUpEvent>(pile);
    for (int click = 0; click < 3; ++click) user.Click(onCard);
    user.Drag(onCard, beside);
    user.Drag(onCard, onCard, 30);
    EXPECT_EQ(log.Take(), "MouseClick DoubleClick MouseClick MouseUp MouseUp");
}

// Each move adds "what the pile heard/what the manager sent". A move within the same child is
// silent on both sides, going from one child to the other is a change but no exit, and repeating
// the last position sends nothing.
TEST_F(Presses, TheMouseTellsWhatItComesOverAndLeavesAndWhereItsChildBeneathChanges) {
    const auto other = Build(R"({"Transform": {"position": [1.5, 0, 3]}, "BoxCollider": {}})");
    other->transform().SetParent(*pile);
    const Vector2 onOther = managers->GetComponent<Camera>()->WorldToScreenPoint(other->transform().Position());
    log.Follow<MouseWithinChanged>(pile);
    EventLog anyChange;
    // This event is the manager's own and another class than the one followed on the pile, though
    // both log under the same short name.
    anyChange.Follow<MouseManager::MouseWithinChanged>(MouseManager::Instance());
    std::string heard;
    for (const Vector2& at : {onCard, onCard + 1.0F, onOther, beside, beside}) {
        user.MoveMouse(at);
        heard += (heard.empty() ? "" : " | ") + log.Take() + "/" + anyChange.Take();
    }
    EXPECT_EQ(heard,
              "MouseEntered/MouseWithinChanged | / | MouseChildChanged/MouseWithinChanged | "
              "MouseExited/MouseWithinChanged | /");
}

// 256 is 1 << 8, the layer of the new box. It lies at depth 9 behind the card at 3, so it can only
// be hit if the card's layer is left out. The fixture's camera is disabled so that the new one is
// used.
TEST_F(Presses, ACamerasOverrideLimitsBothManagersToItsLayers) {
    managers->GetComponent<Camera>()->SetEnabled(false);
    Build(R"({"Camera": {}, "CustomLayerMouseManagerOverride": {"cam": ".", "layersToInclude": 256}})");
    const auto behind = Build(R"({"layer": 8, "Transform": {"position": [0, 0, 9]}, "BoxCollider": {}})");
    user.MoveMouse(onCard);
    EXPECT_TRUE(manager->IsMouseOver(behind->transform()));
    EXPECT_EQ(MouseManager::MouseTarget(), &behind->transform());
}

}  // namespace
}  // namespace kvr::input
