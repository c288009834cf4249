/*
 * Tests how the input modules decide which control is selected and which action or click an input
 * sets off. A scene with the app's event system and a few named buttons is built from JSON, a
 * simulated user moves the mouse, fingers, keys and gamepad, and the tests read back the selected
 * name and a string that gathers clicks and actions in order. Contexts pushed on the context
 * manager narrow what may be selected, and the navigator picks the next control from what they
 * offer. Many tests depend on the exact number of frames or seconds stepped between inputs. The
 * last test checks the grid's arithmetic without a scene.
 */
#include <gmock/gmock.h>

#include <functional>

#include "commands/blocks/leaves.h"
#include "core/services/finder.h"
#include "data/register_types.h"
#include "engine/assets/scenes.h"
#include "engine/controls/button.h"
#include "engine/controls/input_field.h"
#include "engine/device/application.h"
#include "engine/drawing/cursor.h"
#include "engine/scene/rect_transform.h"
#include "engine/time/time.h"
#include "input/actions/register_global_input.h"
#include "input/contexts/create_input_context.h"
#include "input/contexts/with_blocking_input_context.h"
#include "input/detection/input_detector.h"
#include "input/module/activation.h"
#include "input/module/composite_input_module.h"
#include "input/module/module_type.h"
#include "input/navigation/advanced_selectable_navigation.h"
#include "input/navigation/axial_selection_navigator.h"
#include "input/navigation/grid_navigation.h"
#include "input/navigation/select_in_hierarchy.h"
#include "input/register_types.h"
#include "support/engine/input_driver.h"
#include "support/engine_test.h"
#include "support/logged.h"

namespace kvr::input {
namespace {

using namespace engine;
using namespace ::testing;
using namespace kvr::testing;

/// The app's event system, and buttons in a row "A", "B", "C" with "D" below "A".
class ModuleTest : public EngineTest {
protected:
    // Types are registered before the JSON that names them is built. Each button is 100 wide and
    // high with its lower left corner at the position given, so A's middle is (100, 300), B's
    // (300, 300), C's (500, 300) and D's (100, 100). The tests click at these points.
    ModuleTest() {
        data::RegisterTypes();
        RegisterTypes();
        Build(R"({"use": "templates/event_system"})");
        panel = Build(R"({"RectTransform": {}, "Canvas": {}, "VersionedParentTransform": {}, "children": [{
            "each": [{"id": "A", "at": [50, 250]}, {"id": "B", "at": [250, 250]}, {"id": "C", "at": [450, 250]}, {"id": "D", "at": [50, 50]}],
            "name": "$id", "RectTransform": {"anchor": [0, 0], "anchoredPosition": "$at", "sizeDelta": [100, 100]},
            "Image": {}, "Button": {}}]})");
        for (const auto& each : panel->GetComponentsInChildren<Button>()) {
            // The name is copied into the handler, and the button itself is given as the owner of
            // the listener.
            each->onClick.Add(&*each, [this, name = each->Name()] { heard += name; });
        }
        Step(2);
    }

    // The name must be that of a child of the panel, as the result is used without a test. Buttons
    // built by a test on a canvas of its own are not found here.
    Ref<Button> button(std::string_view name) const { return panel->transform().Find(name)->GetComponent<Button>(); }
    // No selection reads as an empty string, which lets a test compare names without a case for
    // null.
    static std::string selected() {
        return EventSystem::Current()->Selected() ? EventSystem::Current()->Selected()->Name() : "";
    }
    // The manager is reached through the current event system. A test that switches that system
    // off has to take its reference to the manager beforehand.
    static InputContextManager& contexts() { return *OnEventSystem<InputContextManager>(); }

    // The action is only made here; it does nothing until it is put in a context or registered
    // with the global dispatcher. The axis value passed to it is ignored, so a note says that the
    // action ran, not how far the stick was pushed.
    InputActionPtr noting(std::string id, std::string note) {
        const auto action = std::make_shared<InputAction>();
        action->InputId = std::move(id);
        action->Action.Add(&*panel, [this, note](float) { heard += note; });
        return action;
    }

    // The context is pushed without initial candidates, so the first usable control of the list is
    // the one to be selected. The returned pointer is what RemoveContext needs later.
    InputContextPtr push(Selectables controls, int layer, std::vector<InputActionPtr> actions = {},
                         bool suppress = false) {
        const auto context =
            std::make_shared<InputContext>(std::move(controls), Selectables(), actions, suppress, layer);
        contexts().AddContext(context);
        return context;
    }

    // North is a button that neither moves the selection nor clicks in these tests, so the press
    // does no more than make the gamepad's module current and let it choose its selection.
    void useGamepad() { hands.Press(GamepadButton::North); }

    /// Builds a canvas holding one more button, E, puts the pad in use and lets the navigator's first moment go by.
    void buildStickScene() {
        // E stands 200 to the right of C and so gives a push to the right a third stop after B and
        // C.
        Build(R"({"RectTransform": {}, "Canvas": {}, "children": [{"name": "E",
            "RectTransform": {"anchor": [0, 0], "anchoredPosition": [650, 250], "sizeDelta": [100, 100]},
            "Image": {}, "Button": {}}]})");
        useGamepad();
        StepFor(0.2F);
    }

    // Each push steps a frame, so the selection may already have moved when the axis goes back to
    // zero. The pause afterwards outlasts the navigator's delay, and the next flick then counts by
    // itself.
    void flick(GamepadAxis axis, float value) {
        hands.Push(axis, value);
        hands.Push(axis, 0);
        StepFor(0.2F);
    }

    InputDriver hands{*this};
    Ref<SceneObject> panel;
    // Clicks and noted actions all append here, so the string shows their order as well as their
    // number.
    std::string heard;
};

// The click on A counts. The drag pressed on A and let go over B, and the click with mouse button
// 1, give nothing. The tap on C counts again, hence "AC".
TEST_F(ModuleTest, APointerClicksOnlyWhereItWasPressedAndKeepsNoSelection) {
    hands.Click({100, 300});
    hands.Drag({100, 300}, {300, 300});
    hands.Click({300, 300}, 1);
    hands.Tap({500, 300});
    EXPECT_EQ(heard, "AC");
    EXPECT_EQ(selected(), "");

    heard.clear();
    // The first finger rests on empty space and stays down. The complete tap of the second finger
    // on A must then go unheard.
    hands.Finger(0, TouchPhase::Began, {700, 600});
    hands.Finger(1, TouchPhase::Began, {100, 300});
    hands.Finger(1, TouchPhase::Ended, {100, 300});
    EXPECT_EQ(heard, "") << "a second finger sends nothing";
}

// The record of a finger is brought up to date when it is asked for, without a frame in between:
// once A is hidden, the same finger at the same place is over nothing.
TEST_F(ModuleTest, AFingerThatIsDownIsAskedAboutWhereItIsNow) {
    hands.Finger(0, TouchPhase::Began, {100, 300});
    const auto module = EventSystem::Current()->CurrentModule().As<CompositeInputModule>();
    ASSERT_TRUE(module);
    // Three answers are kept apart: "none" when the pointer has no record, an empty string when it
    // is over nothing, and otherwise the object's name.
    const auto over = [&](int pointer) {
        const PointerEventData* record = module->PointerForIndex(pointer);
        return !record                                ? "none"
               : record->pointerCurrentRaycast.object ? record->pointerCurrentRaycast.object->Name()
                                                      : "";
    };
    EXPECT_EQ(over(0), "A");
    button("A")->sceneObject().SetActive(false);
    EXPECT_EQ(over(0), "") << "cast again";
    EXPECT_EQ(over(3), "none");
    hands.Finger(0, TouchPhase::Ended, {100, 300});
}

TEST_F(ModuleTest, AModuleWithoutAPointerDispatcherKnowsNoPointer) {
    // This event system has an activator, a navigator and a dispatcher for the selected object,
    // but no dispatcher for pointers. The module must still be created and must cope with
    // questions about pointers.
    WriteAsset("scenes/Next.json", R"({"children": [{"EventSystem": {}, "EngineInputDetector": {},
        "InputContextManager": {}, "ContextualOnActivationSelector": {}, "ActivateModuleOnMouseOrTouchInput": {},
        "NoNavigationNavigator": {}, "SelectedObjectEventDispatcher": {}, "CompositeInputModule": {}}]})");
    // The scene is loaded and a frame passes before the button is built, so that the button stands
    // in the new scene together with the new event system.
    Scenes::Load("Next");
    Step();
    Build(R"({"RectTransform": {}, "Canvas": {}, "children": [{"name": "Under",
        "RectTransform": {"anchor": [0, 0], "anchoredPosition": [50, 250], "sizeDelta": [100, 100]},
        "Image": {}, "Button": {}}]})");
    hands.Finger(0, TouchPhase::Began, {100, 300});
    const auto module = EventSystem::Current()->CurrentModule().As<CompositeInputModule>();
    ASSERT_TRUE(module);
    // The finger is down on a button at this point, yet there is no record to give. The module
    // answers with null and with false, and the pointer part of its description stays empty.
    EXPECT_EQ(module->PointerForIndex(0), nullptr);
    EXPECT_FALSE(module->IsPointerOverSceneObject(0));
    EXPECT_THAT(module->ToString(), EndsWith("eventSystem:\n "));
    hands.Finger(0, TouchPhase::Ended, {100, 300});
}

// Counts entries minus exits. One means the pointer is inside; an entry sent twice would show as
// 2, and an exit without an entry as a negative number.
struct HoverCount : Component, IPointerEnterHandler, IPointerExitHandler {
    void OnPointerEnter(PointerEventData&) override { ++inside; }
    void OnPointerExit(PointerEventData&) override { --inside; }
    int inside = 0;
};

TEST_F(ModuleTest, OnlyTheMouseThatMovesLeavesWhatItEntersSoAnotherButtonEntersNothing) {
    const auto count = button("B")->sceneObject().AddComponent<HoverCount>();
    hands.MoveMouse({300, 300});
    Step();
    EXPECT_EQ(count->inside, 1);
    hands.Click({300, 300});
    // Mouse buttons 1 and 2 have pointer records besides the one of the mouse's movement. If they
    // sent an entry of their own, the count would rise above 1 here and would not come back to 0
    // when the mouse leaves.
    hands.Click({300, 300}, 1);
    hands.Click({300, 300}, 2);
    EXPECT_EQ(count->inside, 1);
    hands.MoveMouse({700, 600});
    Step();
    EXPECT_EQ(count->inside, 0) << "the pointer is no longer over B";
}

// The gamepad starts at A, the first button. With B disabled, a push to the right goes on to C; a
// second push finds nothing further and stays there, so South clicks C.
TEST_F(ModuleTest, TheGamepadNavigatesByGeometryAndComesBackToItsSelection) {
    useGamepad();
    EXPECT_EQ(selected(), "A");
    EXPECT_TRUE(OnEventSystem<CurrentInputModuleType>()->IsGamepad());
    flick(GamepadAxis::StickX, 0.5F);
    EXPECT_EQ(selected(), "A") << "inside the dead zone";
    button("B")->SetInteractable(false);
    flick(GamepadAxis::StickX, 1);
    flick(GamepadAxis::StickX, 1);
    hands.Press(GamepadButton::South);
    EXPECT_EQ(heard, "C");

    // A click on empty space hands over to the pointer's module and clears the selection. The
    // earlier choice is remembered all the same, and the gamepad comes back to C rather than to A.
    hands.Click({900, 600});
    EXPECT_EQ(selected(), "");
    EXPECT_EQ(OnEventSystem<CurrentInputModuleType>()->CurrentType(), "MouseOrTouch");
    useGamepad();
    EXPECT_EQ(selected(), "C");
}

TEST_F(ModuleTest, AnExplicitOrListedNeighbourIsTakenOnlyWhenItCanBeSelected) {
    useGamepad();
    Navigation& fromA = button("A")->navigation;
    fromA.mode = Navigation::Mode::Explicit;
    // Explicit mode makes the named neighbour the one way out. With C disabled the push leads
    // nowhere, although B stands usable on the way and a search would find it.
    fromA.selectOnRight = button("C");
    button("C")->SetInteractable(false);
    flick(GamepadAxis::StickX, 1);
    EXPECT_EQ(selected(), "A") << "past B, to a neighbour that cannot be used";
    button("C")->SetInteractable(true);
    flick(GamepadAxis::StickX, 1);
    EXPECT_EQ(selected(), "C");

    // From C, left lists D first and then B; without a usable one, no search follows.
    const auto listed = button("C")->sceneObject().AddComponent<AdvancedSelectableNavigation>();
    // The list is tried in order, so D wins although B is nearer to the line of the push.
    listed->NavigateLeft.TargetSelectables = {button("D"), button("B")};
    listed->NavigateLeft.FallbackToAutomaticSearchBehaviour = false;
    flick(GamepadAxis::StickX, -1);
    EXPECT_EQ(selected(), "D");
    // Two pushes to the right lead back to C, and the check after them makes sure the next step
    // starts from there.
    flick(GamepadAxis::StickX, 1);
    flick(GamepadAxis::StickX, 1);
    ASSERT_EQ(selected(), "C");
    button("D")->SetInteractable(false);
    button("B")->SetInteractable(false);
    // A is still usable to the left of C. Staying on C shows that no search was made once the list
    // held nothing usable.
    flick(GamepadAxis::StickX, -1);
    EXPECT_EQ(selected(), "C");
}

TEST_F(ModuleTest, AScoredControlLiesWithinAboutFiftyDegreesOfThePushAndTheLongerAxisMayBeTriedFirst) {
    const auto navigator = core::Finder::FindOrThrow<AxialSelectionNavigator>();
    // In this mode a control is measured by the point of its position and not by its rectangle.
    // That is why a row can place D by an angle and a distance alone.
    navigator->fastAndRectless = true;
    // B is left out of the context, or it would stand between A and C and win the push to the
    // right.
    push({button("A"), button("C"), button("D")}, 0);
    useGamepad();
    // The event is submitted without stepping a frame, unlike a push by the driver. A tilt and a
    // push can so be timed apart to the frame.
    const auto axis = [&](GamepadAxis which, float value) { Input::Submit(input_event::PadAxis{which, value}); };
    const Vector2 centreOfA{100, 300};
    // A push to the right from A. C lies about that way, 350 away; D lies at the angle and distance given from A's
    // middle. A stick held up beforehand, which did not go down in the frame of the push, tilts it.
    const auto pushRight = [&](float heldUp, bool preferAxis, float degreesOfD, float distanceOfD) {
        const float radians = glm::radians(degreesOfD);
        button("D")->transform().AsRect()->SetAnchoredPosition(
            centreOfA + distanceOfD * Vector2(std::cos(radians), std::sin(radians)));
        navigator->preferAxisDirections = preferAxis;
        axis(GamepadAxis::StickY, heldUp);
        // The selection may wander while the stick is held up. The wait makes the tilt an old
        // input, and the selection is put back on A only after it, just before the push that
        // counts.
        StepFor(0.6F);
        EventSystem::Current()->SetSelected(ObjectOf(button("A")));
        Step();
        axis(GamepadAxis::StickX, 1);
        Step();
        // The result is read before the axes are released, because the frames that follow could
        // move the selection again.
        const std::string chosen = selected();
        axis(GamepadAxis::StickX, 0);
        axis(GamepadAxis::StickY, 0);
        StepFor(0.2F);
        return chosen;
    };
    // Near as it is, D counts only within the cone.
    const std::tuple<float, bool, float, float, const char*> rows[] = {
        {0, false, 45, 60, "D"},  {0, false, 55, 60, "C"},     {0, false, -45, 60, "D"},
        {0, false, -55, 60, "C"}, {0.5F, false, 45, 300, "D"}, {0.5F, true, 45, 300, "C"}};
    for (const auto& [heldUp, preferAxis, degreesOfD, distanceOfD, chosen] : rows) {
        EXPECT_EQ(pushRight(heldUp, preferAxis, degreesOfD, distanceOfD), chosen)
            << "held up " << heldUp << (preferAxis ? " by axis" : "") << ", D at " << degreesOfD;
    }
}

TEST_F(ModuleTest, AnOverlayIsMeasuredWhereItIsDrawnAndACanvasInTheWorldThroughTheCamera) {
    // The table's camera looks down at a slant, so through it an overlay's rows would seem to close up.
    Build(R"({"tag": "MainCamera", "Transform": {"position": [0, 2243, -1192], "rotation": [62, 0, 0]},
              "Camera": {"fieldOfView": 24, "nearClipPlane": 500, "farClipPlane": 6000}})");
    // From "From", "Steep" lies about 56 degrees above a push to the right, outside its cone, and "Far" straight up.
    const auto buildOn = [&](std::string_view turn, std::string_view mode) {
        return Build(R"({"RectTransform": {"sizeDelta": [1000, 1000], "rotation": [)" + std::string(turn) +
                     R"(]}, "Canvas": {"renderMode": ")" + std::string(mode) + R"("}, "children": [{
            "each": [{"id": "From", "at": [100, 100]}, {"id": "Steep", "at": [200, 250]}, {"id": "Far", "at": [100, 500]}],
            "name": "$id", "RectTransform": {"anchor": [0, 0], "anchoredPosition": "$at", "sizeDelta": [100, 100]},
            "Image": {}, "Button": {}}]})");
    };
    const Ref<SceneObject> overlay = buildOn("0, 0, 0", "Overlay");
    // A canvas that lies on the table, as the playmat's do: its "up" runs away from the player.
    const Ref<SceneObject> world = buildOn("90, 0, 0", "WorldSpace");
    useGamepad();
    // The push to the right expects no move at all, as Steep is outside the cone and nothing else
    // lies that way. The push up reaches Far, whose rectangle the ray strikes, although Steep is
    // nearer.
    const std::tuple<Ref<SceneObject>, GamepadAxis, const char*> rows[] = {{overlay, GamepadAxis::StickX, "From"},
                                                                           {overlay, GamepadAxis::StickY, "Far"},
                                                                           {world, GamepadAxis::StickY, "Far"}};
    for (const auto& [canvas, axis, chosen] : rows) {
        const auto control = [&](std::string_view name) {
            return canvas->transform().Find(name)->GetComponent<Button>();
        };
        // The context keeps the search to the three controls of one canvas. The panel's own
        // buttons and those of the other canvas would otherwise take part.
        const auto context = push({control("From"), control("Steep"), control("Far")}, 0);
        EventSystem::Current()->SetSelected(ObjectOf(control("From")));
        flick(axis, 1);
        EXPECT_EQ(selected(), chosen) << (canvas == overlay ? "overlay " : "world ") << static_cast<int>(axis);
        // Each row removes its context, so that the next one is alone on the stack.
        contexts().RemoveContext(context);
    }
}

TEST_F(ModuleTest, TheGamepadTakesOverInTheFrameAfterTheMouseMoved) {
    // Nothing has been selected before, so there is no selection to restore and the event system's
    // first one is taken. Naming B makes this visible, because A would be found first otherwise.
    EventSystem::Current()->firstSelected = button("B")->sceneObject();
    hands.MoveMouse({700, 600});
    useGamepad();
    EXPECT_EQ(selected(), "B");
    // A single movement of the mouse is enough to hand over, and the selection is gone within the
    // same call.
    hands.MoveMouse({710, 600});
    EXPECT_EQ(selected(), "");
}

// A is the context's candidate and B the control reached by a push. Had the gamepad's takeover
// cleared what it had just restored, the context would have offered A again.
TEST_F(ModuleTest, TheGamepadTakingOverKeepsTheSelectionItRestoredInThatFrame) {
    // The mouse's last frame cleared the selection, and the gamepad's activation restores one before it processes.
    contexts().AddContext(std::make_shared<InputContext>(Selectables{button("A"), button("B"), button("C")},
                                                         Selectables{button("A")}, std::vector<InputActionPtr>(), false,
                                                         0));
    useGamepad();
    flick(GamepadAxis::StickX, 1);
    ASSERT_EQ(selected(), "B");
    hands.MoveMouse({700, 600});
    ASSERT_EQ(selected(), "");
    useGamepad();
    EXPECT_EQ(selected(), "B") << "not the context's first candidate";
}

// The push moves to B at once. After 0.4 seconds the repeat is not yet due, and after 0.55 it has
// come once and reached C.
TEST_F(ModuleTest, AHeldStickRepeatsAfterADelay) {
    useGamepad();
    StepFor(0.2F);
    hands.Push(GamepadAxis::StickX, 1);
    StepFor(0.4F);
    EXPECT_EQ(selected(), "B");
    StepFor(0.15F);
    EXPECT_EQ(selected(), "C");
}

TEST_F(ModuleTest, ADirectionHeldOnTheStickOrThePadRepeatsAfterHalfASecondAndThenEveryTenth) {
    // Three more to the right of C.
    Build(R"({"RectTransform": {}, "Canvas": {}, "children": [{
        "each": [{"id": "E", "at": [650, 250]}, {"id": "F", "at": [850, 250]}, {"id": "G", "at": [1050, 250]}],
        "name": "$id", "RectTransform": {"anchor": [0, 0], "anchoredPosition": "$at", "sizeDelta": [100, 100]},
        "Image": {}, "Button": {}}]})");
    useGamepad();
    // The stick and the directional pad go through the same checks, each starting again from A.
    for (const GamepadAxis axis : {GamepadAxis::StickX, GamepadAxis::PadX}) {
        EventSystem::Current()->SetSelected(ObjectOf(button("A")));
        StepFor(0.2F);
        std::vector<std::pair<std::string, float>> moves;
        hands.Push(axis, 1);
        const float start = Time::Unscaled();
        // The first move happens within the push itself and is entered at time zero. After that
        // the selection is looked at once a frame, and an entry is added when it has changed.
        moves.emplace_back(selected(), 0);
        for (int frame = 0; frame < 60; ++frame) {
            Step();
            if (selected() != moves.back().first) moves.emplace_back(selected(), Time::Unscaled() - start);
        }
        hands.Push(axis, 0);
        // The five entries are B, C, E, F and G. G is the last in the row, so holding on after it
        // adds nothing.
        ASSERT_EQ(moves.size(), 5U) << static_cast<int>(axis);
        EXPECT_EQ(moves.front().first, "B") << "at once";
        // A repeat can fall only on a frame, so the times may be off by up to one and a half
        // frames. The moves are due at about 0, 0.5, 0.6, 0.7 and 0.8 seconds.
        EXPECT_NEAR(moves[1].second, 0.5F, FrameSeconds * 1.5F);
        for (std::size_t each = 2; each < moves.size(); ++each) {
            EXPECT_NEAR(moves[each].second - moves[each - 1].second, 0.1F, FrameSeconds * 1.5F);
        }
    }

    // A press of the pad goes down each time, and is never held back.
    EventSystem::Current()->SetSelected(ObjectOf(button("A")));
    StepFor(0.2F);
    // The presses follow each other without a wait, so they come far faster than the repeat would
    // allow. Each one must still move by a button.
    for (const char* reached : {"B", "C", "E"}) {
        hands.Push(GamepadAxis::PadX, 1);
        EXPECT_EQ(selected(), reached);
        hands.Push(GamepadAxis::PadX, 0);
    }
}

// Going back into the dead zone for longer than the delay ends the held direction. The next full
// push moves at once to C and starts a new count.
TEST_F(ModuleTest, AStickEasedIntoTheDeadZoneStartsItsDirectionAfreshSoTheNextRepeatWaitsHalfASecond) {
    buildStickScene();
    hands.Push(GamepadAxis::StickX, 1);
    ASSERT_EQ(selected(), "B");
    hands.Push(GamepadAxis::StickX, 0.5F);
    StepFor(0.6F);
    EXPECT_EQ(selected(), "B") << "inside the dead zone";
    hands.Push(GamepadAxis::StickX, 1);
    EXPECT_EQ(selected(), "C");
    // A push counted as a repeat would bring the next move a tenth of a second later. After 0.3
    // seconds the selection must still be on C; the second wait passes the half second and reaches
    // E.
    StepFor(0.3F);
    EXPECT_EQ(selected(), "C") << "a first move again, not a repeat";
    StepFor(0.3F);
    EXPECT_EQ(selected(), "E");
    hands.Push(GamepadAxis::StickX, 0);
}

TEST_F(ModuleTest, AControlsNavigationModeLimitsTheWaysOutOfIt) {
    useGamepad();
    using Mode = Navigation::Mode;
    // A has B to its right and D below. Vertical lets the push down through and stops the one to
    // the right, Horizontal does the opposite, and Automatic is tried with a push to the right.
    // The name expected is A itself where the way is closed.
    const std::tuple<Mode, GamepadAxis, float, const char*> rows[] = {{Mode::Vertical, GamepadAxis::StickX, 1, "A"},
                                                                      {Mode::Vertical, GamepadAxis::StickY, -1, "D"},
                                                                      {Mode::Horizontal, GamepadAxis::StickY, -1, "A"},
                                                                      {Mode::Horizontal, GamepadAxis::StickX, 1, "B"},
                                                                      {Mode::Automatic, GamepadAxis::StickX, 1, "B"}};
    for (const auto& [mode, axis, value, reached] : rows) {
        button("A")->navigation.mode = mode;
        // Each row starts from A again, as the row before may have left it.
        EventSystem::Current()->SetSelected(ObjectOf(button("A")));
        flick(axis, value);
        EXPECT_EQ(selected(), reached) << static_cast<int>(mode) << " " << static_cast<int>(axis);
    }
}

TEST_F(ModuleTest, TheOnScreenKeyboardHoldsNavigationUntilTheFrameAfterItClosesHasPassed) {
    useGamepad();
    ASSERT_EQ(selected(), "A");
    const auto pressRight = [&] {
        hands.Push(GamepadAxis::PadX, 1);
        hands.Push(GamepadAxis::PadX, 0);
    };
    device->onScreenKeyboard = true;
    // The keyboard is up for three frames before the press, so the navigator has had time to see
    // it.
    Step(3);
    pressRight();
    EXPECT_EQ(selected(), "A") << "while it shows";
    device->onScreenKeyboard = false;
    // This frame is the one in which the closing is noticed. The press that follows falls in the
    // frame after it and is still swallowed, since the key that closed the keyboard must not also
    // move the selection. The press after that works.
    Step();
    pressRight();
    EXPECT_EQ(selected(), "A") << "in the frame after the one in which it closed";
    pressRight();
    EXPECT_EQ(selected(), "B");
}

// Navigation is blocked by a routine that waits for the keyboard to close. When its object is
// switched off the routine ends early, and the block has to end with it, or the keys would stay
// dead after the object comes back.
TEST_F(ModuleTest, AKeyboardBlockStoppedWhileTheKeyboardShowsEndsWithIt) {
    useGamepad();
    ASSERT_EQ(selected(), "A");
    SceneObject& navigation = core::Finder::FindOrThrow<AxialSelectionNavigator>()->sceneObject();
    device->onScreenKeyboard = true;
    Step();
    // Its object goes while the keyboard shows, which stops the block's routine before the keyboard closes.
    navigation.SetActive(false);
    device->onScreenKeyboard = false;
    Step();
    navigation.SetActive(true);
    // Two frames let the navigator settle after it is switched on, so that the press tests the
    // block and not the restart.
    Step(2);
    hands.Push(GamepadAxis::PadX, 1);
    hands.Push(GamepadAxis::PadX, 0);
    EXPECT_EQ(selected(), "B") << "the keys still move";
}

TEST_F(ModuleTest, AStickDippingIntoTheDeadZoneBeforeItMayRepeatKeepsItsRepeatDelay) {
    buildStickScene();
    hands.Push(GamepadAxis::StickX, 1);
    const float start = Time::Unscaled();
    ASSERT_EQ(selected(), "B");
    StepFor(0.1F);
    // Held back by the delay, the dip is not looked at, so the held direction goes on counting. The stick stays
    // pushed as a button all along, so its return is no fresh press either.
    hands.Push(GamepadAxis::StickX, 0.55F);
    hands.Push(GamepadAxis::StickX, 1);
    // The two pushes take frames of their own, so the wait is worked out from the clock: 0.45
    // seconds after the first push, whatever they used up. The repeat is due at 0.5, and another
    // 0.1 seconds pass it.
    StepFor(0.45F - (Time::Unscaled() - start));
    EXPECT_EQ(selected(), "B") << "not a first move again";
    StepFor(0.1F);
    EXPECT_EQ(selected(), "C");
    hands.Push(GamepadAxis::StickX, 0);
}

TEST_F(ModuleTest, ASelectionThatCannotBeUsedGivesWayToTheFirstUsableCandidateBeforeTheOtherControls) {
    // All four buttons are available, but D and then C are the candidates. The order of the
    // candidates differs from that of the available controls, which shows which list was used.
    const auto context =
        std::make_shared<InputContext>(Selectables{button("A"), button("B"), button("C"), button("D")},
                                       Selectables{button("D"), button("C")}, std::vector<InputActionPtr>(), false, 0);
    contexts().AddContext(context);
    useGamepad();
    // With no input at all: A cannot be used, and the candidates come before B, the first usable of the rest.
    const std::pair<bool, const char*> rows[] = {{true, "D"}, {false, "C"}};
    for (const auto& [dUsable, reached] : rows) {
        button("D")->SetInteractable(dUsable);
        EventSystem::Current()->SetSelected(ObjectOf(button("A")));
        // The control is disabled while it is selected, and a single frame without input must move
        // the selection away. With D usable it goes to D, without D to C, and not to B in either
        // case.
        button("A")->SetInteractable(false);
        Step();
        EXPECT_EQ(selected(), reached) << (dUsable ? "D usable" : "D unusable");
        // A is made usable again, since the next row has to be able to select it.
        button("A")->SetInteractable(true);
    }
}

TEST_F(ModuleTest, AfterARectangleIsStruckOnlyControlsWithoutOneAreScoredAndOnlyNearerThanTheStrike) {
    // From A, the ray to the right enters B 150 away. "Free" has no rectangle; "Small" is a rectangle above the ray,
    // 128 away and within the cone.
    const auto extras = Build(R"({"RectTransform": {}, "Canvas": {}, "children": [
        {"name": "Free", "Transform": {}, "Button": {}},
        {"name": "Small", "RectTransform": {"anchor": [0, 0], "anchoredPosition": [190, 370], "sizeDelta": [20, 20]},
         "Image": {}, "Button": {}}]})");
    SceneObject& free = extras->transform().Find("Free")->sceneObject();
    SceneObject& small = extras->transform().Find("Small")->sceneObject();
    useGamepad();
    struct Row {
        float freeAt;  // along the ray from A's middle; none when zero
        bool smallShown;
        const char* reached;
    };
    // A's middle is at 100 and B's left edge at 250. Free at 80 is nearer than the strike and
    // wins; at 230 it lies behind it and B wins. Small is 128 away and so nearer than 150, but it
    // has a rectangle that the ray missed, and so it loses to B.
    const Row rows[] = {{80, false, "Free"}, {230, false, "B"}, {0, true, "B"}, {80, true, "Free"}};
    for (const Row& row : rows) {
        // A zero hides Free, so the position set in the next line has no effect in that row.
        free.SetActive(row.freeAt > 0);
        free.transform().SetPosition(Vector3(100 + row.freeAt, 300, 0));
        small.SetActive(row.smallShown);
        EventSystem::Current()->SetSelected(ObjectOf(button("A")));
        flick(GamepadAxis::StickX, 1);
        EXPECT_EQ(selected(), row.reached) << row.freeAt << (row.smallShown ? " with Small" : "");
    }
}

TEST_F(ModuleTest, AKeyHeldInATextFieldMovesNothing) {
    const auto field = Build(R"({"RectTransform": {}, "Canvas": {}, "children": [{"name": "Field",
        "RectTransform": {"anchor": [0, 0], "anchoredPosition": [700, 250], "sizeDelta": [200, 100]},
        "Image": {}, "InputField": {}}]})");
    useGamepad();
    EventSystem::Current()->SetSelected(field->transform().Find("Field")->sceneObject());
    // A letter key held down while a text field is selected counts as typing. The stick is then
    // ignored, and the same push goes to C as soon as the key is up.
    hands.KeyDown(KeyCode::A);
    flick(GamepadAxis::StickX, -1);
    EXPECT_EQ(selected(), "Field") << "typing";
    hands.KeyUp(KeyCode::A);
    flick(GamepadAxis::StickX, -1);
    EXPECT_EQ(selected(), "C");
}

TEST_F(ModuleTest, AFrameInWhichTheSelectionMovedRunsNoInputActions) {
    // The same input has a global action and one of the context, so a push that got through would
    // leave two notes.
    OnEventSystem<GlobalInputDispatcher>()->RegisterInput(noting("Horizontal", "global "));
    push({button("A"), button("B")}, 0, {noting("Horizontal", "own ")});
    useGamepad();
    flick(GamepadAxis::StickX, 1);
    EXPECT_EQ(selected(), "B");
    EXPECT_EQ(heard, "") << "the push was the navigation's";
    // B is the last control of the context and C is not part of it, so this push cannot move the
    // selection. It is left to the actions, the global one first.
    flick(GamepadAxis::StickX, 1);
    EXPECT_EQ(selected(), "B");
    EXPECT_EQ(heard, "global own ") << "with nowhere to move, the push is the actions'";
}

TEST_F(ModuleTest, AnActivatorThatCannotActivateWaitsForAForcedQueryWhichSaysYesOnce) {
    const auto pad = OnEventSystem<ActivateModuleOnGamepadInput>();
    const auto current = [] { return GetCurrentModuleType(EventSystem::Current()); };
    hands.MoveMouse({700, 600});
    // With CanActivate off, the press that normally wakes the gamepad's module changes nothing.
    pad->CanActivate = false;
    useGamepad();
    EXPECT_EQ(current(), "MouseOrTouch");
    // A forced activation works without input and despite CanActivate being off. It is used up by
    // the first query: after the mouse has moved, the module does not take over a second time.
    pad->ForceActivate();
    Step();
    EXPECT_EQ(current(), "Gamepad") << "without any input";
    hands.MoveMouse({710, 600});
    Step();
    EXPECT_EQ(current(), "MouseOrTouch") << "the force was spent";
    pad->CanActivate = true;
    useGamepad();
    EXPECT_EQ(current(), "Gamepad");
}

// A lock whose state the test sets directly, held from the start.
struct Holding : Component, ILockInputProcessing {
    bool IsInputLocked() const override { return locked; }
    bool locked = true;
};

TEST_F(ModuleTest, WhileALockHoldsTheModuleProcessesNothingAndALockIsRegisteredOnce) {
    hands.MoveMouse({700, 600});
    const auto module = EventSystem::Current()->CurrentModule().As<CompositeInputModule>();
    ASSERT_TRUE(module);
    const Ref<Holding> lock = panel->AddComponent<Holding>();
    // The second registration is refused with a logged message. If it were kept, the single
    // removal below would leave one entry behind, and the click on C would be lost as well.
    module->RegisterInputProcessingLock(lock);
    module->RegisterInputProcessingLock(lock);
    EXPECT_EQ(
        Logged::Take("Tried to register an already registered input processing lock to a composite input module."), 1);
    // The lock holds, so A gets nothing. B is clicked while the lock is registered but open, and C
    // while it is closed but no longer registered.
    hands.Click({100, 300});
    lock->locked = false;
    hands.Click({300, 300});
    lock->locked = true;
    module->UnregisterInputProcessingLock(lock);
    hands.Click({500, 300});
    EXPECT_EQ(heard, "BC") << "registered once, and unregistered";

    // Removing it again does no more than log a message, spelled as the test expects it.
    module->UnregisterInputProcessingLock(lock);
    EXPECT_EQ(Logged::Take("Tried to unregister an unregsitered input processing lock from a composite input module."),
              1);
}

TEST_F(ModuleTest, ThePointersModuleShowsTheCursorBeyondConsolesAndForgetsItsPointersWhenItHandsOver) {
    useGamepad();
    // The cursor is hidden by hand first, so that its being visible afterwards must come from the
    // pointer's module taking over.
    Cursor::SetVisible(false);
    hands.MoveMouse({300, 300});
    Step();
    EXPECT_TRUE(Cursor::Visible());
    // The module is kept in a variable, because after the gamepad takes over the current module is
    // another one. The record of the mouse must be gone from the old one.
    const auto pointers = EventSystem::Current()->CurrentModule().As<CompositeInputModule>();
    ASSERT_TRUE(pointers && pointers->IsPointerOverSceneObject(-1));
    useGamepad();
    EXPECT_EQ(pointers->PointerForIndex(-1), nullptr);

    const auto activator = OnEventSystem<ActivateModuleOnMouseOrTouchInput>();
    for (const auto& [platform, shown] :
         {std::pair{RuntimePlatform::Switch, false}, {RuntimePlatform::Android, true}}) {
        device->profile.platform = platform;
        // The cursor is set to the opposite of what is expected before the activator is called, so
        // each row shows a change: hidden on Switch, shown on Android.
        Cursor::SetVisible(!shown);
        activator->Activated();
        EXPECT_EQ(Cursor::Visible(), shown) << static_cast<int>(platform);
    }
}

TEST_F(ModuleTest, AContextsInitialSelectionIsItsFirstUsableCandidateOnlyWhenThatIsAvailable) {
    button("D")->SetInteractable(false);
    // Available, candidates, the initial selection, and whether the editor warns of a candidate out of reach.
    const std::tuple<Selectables, Selectables, const char*, bool> rows[] = {
        {{button("A"), button("B")}, {button("B")}, "B", false},
        {{button("A"), button("B")}, {button("C"), button("B")}, "A", true},
        {{button("A"), button("B")}, {button("D"), button("B")}, "B", false},
        {{button("D"), button("B")}, {}, "B", false},
        {{button("D")}, {button("D")}, "", false}};
    // The same rows run as a player and as an editor, because the warning is expected in the
    // editor alone. The selection must be the same in both.
    for (const RuntimePlatform platform : {RuntimePlatform::Linux, RuntimePlatform::WindowsEditor}) {
        device->profile.platform = platform;
        const bool inEditor = Application::IsEditor();
        for (const auto& [available, candidates, initial, warns] : rows) {
            const InputContext context(available, candidates, {}, false, 0);
            const Ref<Selectable> chosen = context.GetInitialSelection();
            EXPECT_EQ(chosen ? chosen->Name() : "", initial) << available.size() << " " << candidates.size();
            // Take gives the number of such messages and clears them, so a warning in one row is
            // not counted in the next.
            EXPECT_EQ(Logged::Take("InputContext.GetInitialSelection: Input context cannot have an initial selection "
                                   "outside of its available selection context!"),
                      warns && inEditor ? 1 : 0)
                << initial << " " << inEditor;
        }
    }
}

TEST_F(ModuleTest, AContextRefusesAnInputListedTwiceAndANullAction) {
    const auto twice = noting("Cancel", "");
    // The action's main input is already Cancel, so listing it once more among the additional ones
    // is a repeat within a single action.
    twice->AdditionalInputIds = {"Submit", "Cancel"};
    const auto failure = [](std::vector<InputActionPtr> actions) {
        try {
            // The context is made for its checks and dropped at once; nothing is pushed. The
            // returned text is the exception's message, or a phrase that matches none of them.
            InputContext(Selectables(), Selectables(), actions, false, 0);
        } catch (const InvalidOperationException& error) {
            return error.Message();
        }
        return std::string("nothing thrown");
    };
    EXPECT_EQ(failure({twice}),
              "InputContext.InputContext: kvr.input.InputContext contains more than one entry for input Cancel.");
    // The message gives the position counted from zero, so the null behind a valid action is
    // number 1.
    EXPECT_EQ(failure({noting("Submit", ""), nullptr}), "InputContext.InputContext: Input action 1 has a null action.");
}

TEST_F(ModuleTest, TheTopOfTheHighestLayerOwnsTheSelection) {
    useGamepad();
    const auto base = push({button("A"), button("B")}, 1);
    // Two pushes to the right end at B, as C is not part of this context. B is what the context
    // has to remember when it is covered.
    flick(GamepadAxis::StickX, 1);
    flick(GamepadAxis::StickX, 1);
    EXPECT_EQ(selected(), "B");

    // A context on layer 5 takes the selection at once. The one pushed after it on layer 3 is
    // covered from the start and changes nothing until the upper one goes.
    const auto top = push({button("C")}, 5);
    const auto below = push({button("D")}, 3);
    EXPECT_FALSE(SelectIfAllowed(EventSystem::Current(), ObjectOf(button("A"))));
    EXPECT_EQ(selected(), "C");
    EXPECT_THROW(contexts().AddContext(top), InvalidOperationException);
    // D was not selected before, so the uncovered context makes its first choice now. When it goes
    // too, the base context gets B back rather than its first control A.
    contexts().RemoveContext(top);
    EXPECT_EQ(selected(), "D");
    contexts().RemoveContext(below);
    EXPECT_EQ(selected(), "B");
    // The context was removed above, and taking it away a second time is an error and not a silent
    // no.
    EXPECT_THROW(contexts().RemoveContext(top), InvalidOperationException);
}

TEST_F(ModuleTest, OnlyTheLastPushOnTopMovesTheSelectionAndARefusedOneClearsIt) {
    useGamepad();
    // On the same layer the later push lies on top, so B takes the selection from A.
    push({button("A")}, 1);
    push({button("B")}, 1);
    EXPECT_EQ(selected(), "B");
    push({button("C"), button("D")}, 5);
    const auto covered = push({button("A")}, 3);
    // D is not the context's first choice. If removing the covered context made the top one choose
    // again, the selection would jump to C.
    EventSystem::Current()->SetSelected(button("D")->sceneObject());
    contexts().RemoveContext(covered);
    EXPECT_EQ(selected(), "D") << "a covered context leaves the selection alone";

    // The mouse makes the pointer's module current. A is then set directly, past the rule that
    // SelectIfAllowed keeps, to give the next push something to clear.
    hands.MoveMouse({700, 600});
    EventSystem::Current()->SetSelected(button("A")->sceneObject());
    push({button("C")}, 6);
    EXPECT_EQ(selected(), "") << "the pointer keeps no selection";
}

TEST_F(ModuleTest, ClearingIsAlwaysAllowedButWithoutAnEventSystemNothingIsSelectedAndAContextMustBeGiven) {
    EXPECT_TRUE(IsSelectionAllowed(nullptr, nullptr)) << "clearing is always allowed";
    EXPECT_FALSE(SelectIfAllowed(nullptr, nullptr)) << "there is no selection to clear";
    EXPECT_FALSE(IsSelectionAllowed(nullptr, ObjectOf(button("A"))));
    EXPECT_FALSE(SelectIfAllowed(nullptr, ObjectOf(button("A"))));
    EXPECT_TRUE(IsSelectionAllowed(EventSystem::Current(), nullptr));
    useGamepad();
    const auto blocker = push({}, 0);
    // The selection is set directly, because the context offers no controls and the rule would
    // refuse A. Clearing it by the rule must still succeed.
    EventSystem::Current()->SetSelected(ObjectOf(button("A")));
    EXPECT_TRUE(SelectIfAllowed(EventSystem::Current(), nullptr)) << "past a context that offers nothing";
    EXPECT_EQ(selected(), "");
    contexts().RemoveContext(blocker);

    // Gives the parameter's name together with the message, so one comparison covers both parts of
    // the exception.
    const auto nameOfNull = [](const auto& call) {
        try {
            call();
        } catch (const ArgumentNullException& error) {
            return error.ParamName + ": " + error.Message();
        }
        return std::string("nothing thrown");
    };
    EXPECT_EQ(nameOfNull([&] { contexts().AddContext(nullptr); }),
              "context: InputContextManager.PushContext: Context cannot be null.");
    EXPECT_EQ(nameOfNull([&] { contexts().RemoveContext(nullptr); }),
              "context: InputContextManager.RemoveContext: Context cannot be null.");
    // On layer 0 the repeated context is the top one; on layer -1 it lies beneath the other. It
    // must be recognised as already present in both places.
    for (const int layer : {0, -1}) {
        const auto once = push({button("A")}, 0);
        const auto again = push({button("B")}, layer);
        try {
            contexts().AddContext(again);
            ADD_FAILURE() << "pushed twice on layer " << layer;
        } catch (const InvalidOperationException& error) {
            EXPECT_EQ(error.Message(),
                      "InputContextManager.PushContext: Cannot push an input context that is already on the stack.");
        }
        contexts().RemoveContext(again);
        contexts().RemoveContext(once);
        // One removal of each context empties the manager, so the refused push has left no second
        // entry.
        EXPECT_EQ(contexts().ActiveContext(), nullptr) << "each was on its stack once";
    }

    // Covered while no event system stands, a context remembers no selection: it comes back with none.
    useGamepad();
    const auto below = push({button("A"), button("B")}, 0);
    ASSERT_EQ(selected(), "A");
    const auto events = EventSystem::Current();
    // The reference has to be taken now, since contexts() goes through the current event system
    // and that is switched off next.
    InputContextManager& manager = contexts();
    const auto above = std::make_shared<InputContext>(Selectables{button("C")}, Selectables(),
                                                      std::vector<InputActionPtr>(), false, 0);
    // The push happens while there is no selection to read, so none is stored for the context
    // beneath. Once uncovered, it does not choose a new one from its controls either.
    events->SetEnabled(false);
    manager.AddContext(above);
    events->SetEnabled(true);
    manager.RemoveContext(above);
    EXPECT_EQ(selected(), "");
}

TEST_F(ModuleTest, AContextUncoveredWhileNoEventSystemStandsKeepsItsSelectionAndANewPushOverItFails) {
    useGamepad();
    const auto below = push({button("A"), button("B")}, 0);
    const auto above = push({button("C")}, 0);
    ASSERT_EQ(selected(), "C");
    const auto events = EventSystem::Current();
    InputContextManager& manager = contexts();
    // The upper context goes while no event system stands, so the selection stored for the lower
    // one is neither restored nor dropped.
    events->SetEnabled(false);
    manager.RemoveContext(above);
    events->SetEnabled(true);
    ASSERT_EQ(manager.ActiveContext(), below);

    const auto next = std::make_shared<InputContext>(Selectables{button("D")}, Selectables(),
                                                     std::vector<InputActionPtr>(), false, 0);
    // Pushing another context would store a selection for the lower one a second time. The push
    // fails before it changes the stack: the lower context is still the active one, and the new
    // one is not there to be removed.
    try {
        manager.AddContext(next);
        ADD_FAILURE() << "pushed over a context that still remembers a selection";
    } catch (const InvalidOperationException& error) {
        EXPECT_EQ(error.Message(),
                  "InputContextManager.saveLastSelectionForActiveContext: Last selection is already stored for "
                  "context!\ncontextStack.Count = 1\nlastSelectionForContext.Count = 1");
    }
    EXPECT_EQ(manager.ActiveContext(), below) << "nothing was added";
    EXPECT_THROW(manager.RemoveContext(next), InvalidOperationException);
}

TEST_F(ModuleTest, GlobalActionsRunBeforeThoseOfAContextThatLetsThem) {
    // A click on empty space makes the pointer's module current, so that the Escape key is not
    // tested under the gamepad's navigation.
    hands.Click({900, 600});
    OnEventSystem<GlobalInputDispatcher>()->RegisterInput(noting("Cancel", "global "));
    // The instruction waits for Submit or, as an additional input, Cancel. It hangs on the global
    // actions and therefore must not finish while a context suppresses them.
    const auto waiting = Start(std::make_shared<UntilGlobalInputAction>("Submit", std::vector<std::string>{"Cancel"}));
    const auto suppressing = push({}, 1, {noting("Cancel", "alone ")}, true);
    push({}, 0, {noting("Cancel", "own")});
    // The upper context suppresses global actions and hides the lower one, so only its own note
    // appears. After its removal the same key runs the global action first and then that of the
    // lower context.
    hands.Press(KeyCode::Escape);
    EXPECT_FALSE(waiting->IsDone());
    contexts().RemoveContext(suppressing);
    hands.Press(KeyCode::Escape);
    EXPECT_EQ(heard, "alone global own");
    EXPECT_TRUE(waiting->IsDone());
    EXPECT_THROW(push({}, 0, {noting("Cancel", ""), noting("Cancel", "")}), InvalidOperationException);

    // An action registered twice runs twice until it is taken away once; none is no action.
    const auto dispatcher = OnEventSystem<GlobalInputDispatcher>();
    const auto twice = noting("Help", "twice ");
    dispatcher->RegisterInput(twice);
    dispatcher->RegisterInput(twice);
    dispatcher->ExecuteInput("Help", 1);
    dispatcher->UnregisterInput(twice);
    // Two registrations give two notes for the first call, and one removal leaves one for the
    // second, three in all.
    dispatcher->ExecuteInput("Help", 1);
    EXPECT_EQ(heard, "alone global owntwice twice twice ");
    for (const bool registering : {true, false}) {
        try {
            registering ? dispatcher->RegisterInput(nullptr) : dispatcher->UnregisterInput(nullptr);
            ADD_FAILURE() << "a null action was taken";
        } catch (const ArgumentNullException& error) {
            EXPECT_EQ(error.ParamName, "inputAction");
        }
    }
}

TEST_F(ModuleTest, AnInputClicksItsButtonWhileBothAreLive) {
    hands.Click({900, 600});
    const auto shortcut = Build(R"({"TryClickButtonOnInput": {"inputId": "Cancel"}})");
    // The button belongs to the panel and not to the shortcut's own object, so it is set here and
    // not in the JSON.
    shortcut->GetComponent<TryClickButtonOnInput>()->button = button("B");
    Step(2);
    hands.Press(KeyCode::Escape);
    // Each of the two is switched off in turn, first the button and then the shortcut. Neither
    // press may click, so the B of the first press stays the only one.
    button("B")->SetInteractable(false);
    hands.Press(KeyCode::Escape);
    button("B")->SetInteractable(true);
    shortcut->SetActive(false);
    hands.Press(KeyCode::Escape);
    EXPECT_EQ(heard, "B");

    // Put away while no event system stands, it still leaves the dispatcher it joined: else a hidden shortcut
    // would go on clicking its button.
    shortcut->SetActive(true);
    Step(2);
    const auto events = EventSystem::Current();
    // The dispatcher is fetched while the event system is current and used again afterwards, which
    // makes sure it is the very one the shortcut had joined.
    const auto dispatcher = OnEventSystem<GlobalInputDispatcher>();
    events->SetEnabled(false);
    ASSERT_FALSE(EventSystem::Current());
    shortcut->SetActive(false);
    events->SetEnabled(true);
    // The input is run on the dispatcher directly, without a key and the modules in between, so a
    // listener left behind could not escape notice.
    dispatcher->ExecuteInput("Cancel", 1);
    EXPECT_EQ(heard, "B");
}

// Gets through its first frame and fails in the next, so the blocker is already in place when the
// error comes.
Routine failLater() {
    co_yield nullptr;
    throw InvalidOperationException("broken work");
}

TEST_F(ModuleTest, ABlockerIsRemovedHoweverItsWorkEnds) {
    useGamepad();
    for (const bool stopped : {true, false}) {
        const auto routine = Start(failLater() | WithBlockingInputContext());
        EXPECT_EQ(selected(), "");
        // The first pass stops the routine from outside, the second steps on until it throws. The
        // blocking context must be gone after both.
        stopped ? routine->Stop() : Step(2);
        EXPECT_FALSE(contexts().ActiveContext());
        Step();
    }
    // One message is expected, since the stopped routine never reaches its throw.
    EXPECT_EQ(Logged::Take("broken work"), 1);
}

// Lasts long enough for a test to step in while the work is under way.
Routine twoFrames() {
    co_yield nullptr;
    co_yield nullptr;
}

TEST_F(ModuleTest, ABlockerTakenAwayMeanwhileFailsItsWorkOrIsLoggedWhenTheWorkIsDropped) {
    const auto ended = twoFrames() | WithBlockingInputContext();
    // The first step pushes the blocking context, which is then removed behind the routine's back.
    // When the work runs to its end, the routine cannot remove it any more and throws.
    ASSERT_TRUE(ended->MoveNext());
    contexts().RemoveContext(ended->BlockingContext);
    EXPECT_THROW(while (ended->MoveNext()){}, InvalidOperationException);

    const auto dropped = twoFrames() | WithBlockingInputContext();
    ASSERT_TRUE(dropped->MoveNext());
    contexts().RemoveContext(dropped->BlockingContext);
    // Work that is dropped has no caller waiting for the error, so the same failure is logged and
    // not thrown.
    dropped->Abandon();
    EXPECT_EQ(Logged::Take("Cannot remove an input context that is not on the stack."), 1);
    EXPECT_FALSE(contexts().ActiveContext());
}

TEST_F(ModuleTest, WorkChainedWithABlockerRunsUnderANewContextThatTakesTheSelectionAndGivesItBack) {
    const auto beneath = push({button("A"), button("B")}, 0);
    useGamepad();
    ASSERT_EQ(selected(), "A");
    OnEventSystem<GlobalInputDispatcher>()->RegisterInput(noting("Cancel", "global "));
    bool working = true;
    const auto blocker = WithBlockingInputContext();
    // The work goes on until the flag is cleared, so the test decides in which frame the blocker
    // is let go.
    const auto blocked = commands::While([&] { return working; }) | blocker;
    InputContextPtr seen;
    // Notes which context is active while the work runs, as the blocker is already gone when Start
    // returns. The same blocker is used for both chains, and each chain must still get its own
    // context.
    const auto atOnce = commands::AtomicAction([&] { seen = contexts().ActiveContext(); }) | blocker;
    EXPECT_NE(blocked->BlockingContext, atOnce->BlockingContext) << "each chain has a blocker of its own";

    Start(blocked);
    EXPECT_EQ(contexts().ActiveContext(), blocked->BlockingContext);
    EXPECT_EQ(selected(), "");
    // While the work runs, nothing can be selected, be it by a direct request, by the stick or by
    // a key, and the global Cancel stays silent.
    EXPECT_FALSE(SelectIfAllowed(EventSystem::Current(), ObjectOf(button("B"))));
    flick(GamepadAxis::StickX, 1);
    hands.Press(KeyCode::Escape);
    EXPECT_EQ(selected(), "");
    EXPECT_EQ(heard, "") << "global actions are suppressed";
    working = false;
    // One frame is enough for the work to see the flag and end. The context beneath becomes active
    // again with A selected, and the global action works.
    Step();
    EXPECT_EQ(contexts().ActiveContext(), beneath);
    EXPECT_EQ(selected(), "A");
    hands.Press(KeyCode::Escape);
    EXPECT_EQ(heard, "global ");

    // Work that ends in its first step is blocked and let go within the call that starts it.
    Start(atOnce);
    EXPECT_EQ(seen, atOnce->BlockingContext);
    EXPECT_EQ(contexts().ActiveContext(), beneath);
    EXPECT_EQ(selected(), "A");

    // Without an event system there is nothing to block, and the work does not run.
    bool ran = false;
    EventSystem::Current()->SetEnabled(false);
    Start(commands::AtomicAction([&] { ran = true; }) | WithBlockingInputContext());
    EXPECT_FALSE(ran);
}

TEST_F(ModuleTest, AHierarchicalContextFollowsItsChildrenAsFarAsATerminator) {
    // The component makes a context from the controls below the panel. After two frames it offers
    // the four buttons.
    const auto context = panel->AddComponent<CreateHeirarchicalInputContext>();
    Step(2);
    EXPECT_THAT(contexts().ActiveContext()->AvailableSelectables(), SizeIs(4));

    Build(R"({"Button": {}, "TerminateHeirarchicalContextTree": {}, "children": [{"Button": {}}]})")
        ->transform()
        .SetParent(panel->transform());
    Step();
    // The added object has a button and a terminator, and a second button beneath it. The
    // terminator's own button is counted and the one below it is not, which makes five and not
    // six.
    EXPECT_THAT(contexts().ActiveContext()->AvailableSelectables(), SizeIs(5));

    // A change of layer takes the context away at once and makes a new one in the next frame, so
    // for a moment none is active.
    context->UpdateContextLayer(7);
    EXPECT_FALSE(contexts().ActiveContext());
    Step();
    EXPECT_EQ(contexts().ActiveContext()->Layer, 7);
    // Hiding the panel removes the context without waiting for a frame.
    panel->SetActive(false);
    EXPECT_FALSE(contexts().ActiveContext());
}

TEST_F(ModuleTest, SelectingInAHierarchyCountsUsableControlsAndRemembersTheLast) {
    useGamepad();
    const auto selector = panel->AddComponent<SelectInHierarchy>();
    selector->reuseLastSelected = true;
    selector->onSelectionFailed.Add(&*panel, [this] { heard += "failed"; });
    // Only usable controls are counted, so with A disabled index 0 is B, 1 is C and 2 is D.
    button("A")->SetInteractable(false);
    selector->Event_SelectIndexInHierarchy(1);
    Step();
    EventSystem::Current()->SetSelected(nullptr);
    // With the selection cleared, C can come only from the selector's own memory. After the reset
    // it starts again with B, the first usable control.
    selector->Event_SelectInHierarchy();
    EXPECT_EQ(selected(), "C");
    selector->Event_ResetLastSelected();
    selector->Event_SelectInHierarchy();
    EXPECT_EQ(selected(), "B");
    // Three usable controls end at index 2, so index 3 reports a failure.
    selector->Event_SelectIndexInHierarchy(3);
    EXPECT_EQ(heard, "failed");
}

TEST_F(ModuleTest, ABarOverThePanelIsReachedByTheOverridesOfTheContextThatListsIt) {
    // "L" and "R" in a row of their own, high over the right of the panel: no search from the row below finds them.
    const auto bar = Build(R"({"RectTransform": {}, "Canvas": {}, "children": [{
        "each": [{"id": "L", "at": [900, 600]}, {"id": "R", "at": [1100, 600]}],
        "name": "$id", "RectTransform": {"anchor": [0, 0], "anchoredPosition": "$at", "sizeDelta": [100, 100]},
        "Image": {}, "Button": {}}]})");
    const auto inBar = [&](std::string_view name) { return bar->transform().Find(name)->GetComponent<Button>(); };
    const auto up = button("A")->sceneObject().AddComponent<AdvancedSelectableNavigation>();
    // Without the fallback, a way up exists only if the listed target may be selected. The second
    // half of the test relies on this.
    up->NavigateUp = {.TargetSelectables = {inBar("L")}, .FallbackToAutomaticSearchBehaviour = false};
    // Down from the bar lists a control of another panel first, then the panel's own.
    const auto other = Build(R"({"RectTransform": {}, "Canvas": {}, "children": [{"name": "Elsewhere",
        "RectTransform": {"anchor": [0, 0], "anchoredPosition": [900, 50], "sizeDelta": [100, 100]},
        "Image": {}, "Button": {}}]})");
    // The first target stands in no context and has to be passed over, which leaves B. It is not
    // the nearest control that decides but the first one allowed.
    inBar("L")->sceneObject().AddComponent<AdvancedSelectableNavigation>()->NavigateDown = {
        .TargetSelectables = {other->GetComponentInChildren<Button>(), button("B")}};
    useGamepad();
    const auto menu = push({button("A"), button("B"), button("C"), button("D"), inBar("L"), inBar("R")}, 0);
    ASSERT_EQ(selected(), "A");
    flick(GamepadAxis::StickY, 1);
    EXPECT_EQ(selected(), "L") << "the override names a control of the context";
    flick(GamepadAxis::StickX, 1);
    EXPECT_EQ(selected(), "R") << "along the bar by the plain search";
    flick(GamepadAxis::StickX, -1);
    flick(GamepadAxis::StickY, -1);
    EXPECT_EQ(selected(), "B") << "the first listed control that the context holds";

    // Without the bar among its controls, a context never has one of them selected, not even by an explicit way.
    contexts().RemoveContext(menu);
    // The same buttons without the bar. The three checks that follow try the ways into it one by
    // one: the override, the search behind it, and an explicit neighbour.
    push({button("A"), button("B"), button("C"), button("D")}, 0);
    ASSERT_EQ(selected(), "A");
    flick(GamepadAxis::StickY, 1);
    EXPECT_EQ(selected(), "A") << "the override's target is not the context's, and it does not fall back";
    up->NavigateUp.FallbackToAutomaticSearchBehaviour = true;
    flick(GamepadAxis::StickY, 1);
    EXPECT_EQ(selected(), "A") << "nor does the plain search reach it";
    // The override has to go before the button's own navigation is tested, as it would otherwise
    // decide the way up first.
    Destroy(up);
    button("A")->navigation.mode = Navigation::Mode::Explicit;
    button("A")->navigation.selectOnUp = inBar("L");
    flick(GamepadAxis::StickY, 1);
    EXPECT_EQ(selected(), "A") << "an explicit neighbour outside the context is refused by the selection rule";
}

TEST_F(ModuleTest, AboveAModalOrABlockingContextTheKeysFindNoWayIntoTheBar) {
    const auto bar = Build(R"({"RectTransform": {}, "Canvas": {}, "children": [{"name": "L",
        "RectTransform": {"anchor": [0, 0], "anchoredPosition": [250, 600], "sizeDelta": [100, 100]},
        "Image": {}, "Button": {}}]})");
    const Ref<Button> inBar = bar->GetComponentInChildren<Button>();
    // The fallback keeps its default here, so the bar can be reached by the override and by the
    // search. Both must be stopped by the contexts pushed later.
    button("B")->sceneObject().AddComponent<AdvancedSelectableNavigation>()->NavigateUp = {
        .TargetSelectables = {inBar}};
    useGamepad();
    push({button("A"), button("B"), button("C"), button("D"), inBar}, 0);
    EventSystem::Current()->SetSelected(ObjectOf(button("B")));
    flick(GamepadAxis::StickY, 1);
    ASSERT_EQ(selected(), "L") << "straight over B, the bar is in the menu's reach";
    flick(GamepadAxis::StickY, -1);
    ASSERT_EQ(selected(), "B");

    // A question over the menu holds B alone: its override and the search both stop there.
    const auto question = push({button("B")}, 3);
    EXPECT_EQ(selected(), "B");
    flick(GamepadAxis::StickY, 1);
    EXPECT_EQ(selected(), "B");
    contexts().RemoveContext(question);
    // The highest layer there is puts the blocking context above whatever else is on the stack.
    const auto blocker = InputContext::GetBlockingInputContext(std::numeric_limits<int>::max());
    contexts().AddContext(blocker);
    // Nothing is selected under the blocker, and a push either way must not bring in a control
    // from the menu below.
    for (const float way : {1.0F, -1.0F}) {
        flick(GamepadAxis::StickY, way);
        EXPECT_EQ(selected(), "") << way;
    }
    EXPECT_FALSE(SelectIfAllowed(EventSystem::Current(), ObjectOf(inBar)));
    contexts().RemoveContext(blocker);
    EXPECT_EQ(selected(), "B") << "the menu gets its selection back";
}

TEST_F(ModuleTest, AControlAtTheVeryPointTheSearchStartsFromIsNotScored) {
    const auto navigator = core::Finder::FindOrThrow<AxialSelectionNavigator>();
    navigator->fastAndRectless = true;
    const auto origin = Build(R"({"name": "Origin"})");
    // The search normally starts from the selected control. An object of its own lets the test
    // place the starting point as close to D as it likes while A stays selected.
    button("A")->sceneObject().AddComponent<AdvancedSelectableNavigation>()->SourceSelectionCenter =
        &origin->transform();
    // D near the bottom left corner, where a world position resolves a hundred-thousandth; C lies best to the right
    // of the rest.
    button("D")->transform().AsRect()->SetAnchoredPosition({0.0002F, 0});
    useGamepad();
    // The search starts left of D by the distance given.
    const std::pair<float, const char*> rows[] = {{0.000005F, "C"}, {0.00002F, "D"}};
    for (const auto& [distanceOfD, reached] : rows) {
        origin->transform().SetPosition(button("D")->transform().Position() - Vector3(distanceOfD, 0, 0));
        EventSystem::Current()->SetSelected(ObjectOf(button("A")));
        flick(GamepadAxis::StickX, 1);
        EXPECT_EQ(selected(), reached) << distanceOfD;
    }
}

TEST_F(ModuleTest, AModuleTakesTheOneStrategyOfEachKindThatItNamesOrThatServesAny) {
    // The activators on the object, for a module that asks for "Pad"; the others serve any module.
    const std::pair<const char*, const char*> rows[] = {
        {R"("ActivateModuleOnGamepadInput": {"activationStrategy": "Pad"})", ""},
        {R"("ActivateModuleOnGamepadInput": {})", ""},
        {R"("ActivateModuleOnGamepadInput": {"activationStrategy": "Pad"},
            "ActivateModuleOnGamepadInput#2": {"activationStrategy": "Pointer"})",
         ""},
        {R"("ActivateModuleOnGamepadInput": {"activationStrategy": "Pointer"})",
         "Did not find exactly one kvr.input.IModuleActivationStrategy strategy matching strategy name Pad."},
        {R"("ActivateModuleOnGamepadInput": {"activationStrategy": "Pad"}, "ActivateModuleOnGamepadInput#2": {})",
         "Did not find exactly one kvr.input.IModuleActivationStrategy strategy matching strategy name Pad."},
        {R"("ActivateModuleOnGamepadInput": {}, "NoNavigationNavigator#2": {})",
         "Did not find exactly one kvr.input.ISelectionNavigationStrategy strategy matching strategy name ."},
    };
    for (const auto& [activators, error] : rows) {
        // Each row builds another object with its own module beside the fixture's event system.
        // The strategies are looked for when the module is created, so the messages are there as
        // soon as Build returns.
        Build(R"({"EngineInputDetector": {}, )" + std::string(activators) + R"(,
            "ContextualOnActivationSelector": {}, "NoNavigationNavigator": {}, "SelectedObjectEventDispatcher": {},
            "CompositeInputModule": {"activationStrategy": "Pad"}})");
        std::string failures;
        for (const LogEntry& entry : Logged::TakeAll()) failures += entry.text + "\n";
        // An empty text in the row means that nothing at all may be logged, not merely that one
        // message is absent.
        const Matcher<std::string> expected = *error ? Matcher<std::string>(HasSubstr(error)) : IsEmpty();
        EXPECT_THAT(failures, expected) << activators;
    }
}

TEST_F(ModuleTest, TheModuleThatWasCurrentTakesOverInTheNextSceneBeforeAnyInput) {
    WriteAsset("scenes/Next.json", R"({"children": [{"use": "templates/event_system"}]})");
    const std::pair<std::function<void()>, const char*> rows[] = {
        {[&] { useGamepad(); }, "Gamepad"}, {[&] { hands.MoveMouse({700, 600}); }, "MouseOrTouch"}};
    // The second row begins in the scene that the first one loaded. The same scene file is loaded
    // again, so the type can only have been carried over from the module that was current before.
    for (const auto& [use, type] : rows) {
        use();
        ASSERT_EQ(GetCurrentModuleType(EventSystem::Current()), type);
        Scenes::Load("Next");
        Step();
        EXPECT_EQ(GetCurrentModuleType(EventSystem::Current()), type);
    }
}

TEST_F(ModuleTest, AHotkeyRunsNoActionWhileATextFieldIsTyping) {
    const auto field = Build(R"({"RectTransform": {}, "Canvas": {}, "children": [{"name": "Field",
        "RectTransform": {"anchor": [0, 0], "anchoredPosition": [650, 250], "sizeDelta": [200, 50]},
        "Image": {}, "InputField": {}}]})")
                           ->GetComponentInChildren<InputField>();
    const auto detector = OnEventSystem<EngineInputDetector>();
    const auto dispatcher = OnEventSystem<GlobalInputDispatcher>();
    dispatcher->RegisterInput(noting("Submit", "S"));
    dispatcher->RegisterInput(noting("Horizontal", "H"));
    hands.MoveMouse({900, 600});
    // Whether typing, the hotkeys, a key pressed, and whether Submit's and Horizontal's actions ran.
    const std::tuple<bool, std::vector<std::string>, KeyCode, bool, bool> rows[] = {
        {true, {"Submit"}, KeyCode::Space, false, false},
        {true, {}, KeyCode::Space, true, false},
        {true, {"Submit"}, KeyCode::RightArrow, false, true},
        {false, {"Submit"}, KeyCode::Space, true, false},
        {true, {"Horizontal"}, KeyCode::RightArrow, false, false}};
    for (const auto& [typing, hotkeys, key, submitted, moved] : rows) {
        detector->hotkeys = hotkeys;
        // The field is switched for each row, and the notes are cleared only afterwards, so they
        // hold what the one key press caused.
        typing ? field->ActivateInputField() : field->DeactivateInputField();
        heard.clear();
        hands.Press(key);
        ASSERT_EQ(field->IsFocused(), typing);
        EXPECT_EQ((heard.find('S') != std::string::npos), submitted) << typing << " " << static_cast<int>(key);
        EXPECT_EQ((heard.find('H') != std::string::npos), moved) << typing << " " << static_cast<int>(key);
    }
}

/// A scene whose keys may take the first frame, on each kind of device: a desktop has a keyboard, a phone has none.
/// A desktop's first scene, which has a keyboard.
class FirstSceneTest : public EngineTest {
protected:
    // No event system is built here, unlike in the other fixture. The platform has to be set
    // before the first one starts, because the first module is chosen then.
    FirstSceneTest() {
        data::RegisterTypes();
        RegisterTypes();
        device->profile.platform = RuntimePlatform::Linux;
    }
};

TEST_F(FirstSceneTest, ThePointersModuleStartsWithNoSelectionAndTheFirstArrowKeyMakesTheGamepadsCurrent) {
    Build(R"({"use": "templates/event_system"})");
    const auto panel = Build(R"({"RectTransform": {}, "Canvas": {}, "children": [{
        "each": [{"id": "Never", "at": [50, 50]}, {"id": "Yes", "at": [250, 50]}],
        "name": "$id", "RectTransform": {"anchor": [0, 0], "anchoredPosition": "$at", "sizeDelta": [100, 100]},
        "Image": {}, "Button": {}}]})");
    Step(2);
    const auto control = [&](std::string_view name) { return panel->transform().Find(name)->GetComponent<Button>(); };
    // The candidate is the second button, so the result tells it apart from a search that would
    // simply take the first.
    OnEventSystem<InputContextManager>()->AddContext(
        std::make_shared<InputContext>(Selectables{control("Never"), control("Yes")}, Selectables{control("Yes")},
                                       std::vector<InputActionPtr>(), false, 0));
    Step(2);
    EXPECT_EQ(GetCurrentModuleType(EventSystem::Current()), "MouseOrTouch") << "the first module, before any input";
    EXPECT_EQ(EventSystem::Current()->Selected(), nullptr);
    // The first key both changes the module and gives it its selection. The arrow does not also
    // move on from there.
    InputDriver(*this).Press(KeyCode::UpArrow);
    EXPECT_EQ(GetCurrentModuleType(EventSystem::Current()), "Gamepad");
    const Ref<SceneObject> selected = EventSystem::Current()->Selected();
    EXPECT_EQ(selected ? selected->Name() : "", "Yes");
}

TEST_F(ModuleTest, TheNavigationCameraIsTheMainOneOrElseTheOnlyOneAndStaysChosen) {
    const auto navigator = core::Finder::FindOrThrow<AxialSelectionNavigator>();
    const auto camera = [&](const std::string& tag) {
        return Build(R"({"tag": ")" + tag + R"(", "Camera": {}})")->GetComponent<Camera>();
    };
    EXPECT_THROW(navigator->NavCamera(), InvalidOperationException) << "none";
    const auto only = camera("Untagged");
    EXPECT_EQ(navigator->NavCamera(), only);
    const auto main = camera("MainCamera");
    // The camera found first is kept, even when a main camera appears later. Only when it is
    // destroyed does the search run again, and then the main one is found.
    EXPECT_EQ(navigator->NavCamera(), only) << "once chosen";
    DestroyImmediate(only->sceneObject());
    EXPECT_EQ(navigator->NavCamera(), main);

    DestroyImmediate(main->sceneObject());
    const auto first = camera("Untagged");
    camera("Untagged");
    // With two untagged cameras there is no main one and no single one, so the search refuses to
    // guess. After a null context camera the first of the two is used instead.
    EXPECT_THROW(navigator->NavCamera(), InvalidOperationException) << "two, and neither the main one";
    navigator->SetContextCamera(nullptr);
    EXPECT_EQ(navigator->NavCamera(), first);
}

TEST_F(ModuleTest, AScenesNavigationCameraIsKeptOverTheMainOneUntilAContextSetsAnother) {
    const auto main = Build(R"({"tag": "MainCamera", "Camera": {}})")->GetComponent<Camera>();
    // The camera is named in the navigator's own JSON, so it is set before any search and the main
    // camera has no say until SetContextCamera is called.
    const auto keys = Build(R"({"children": [{"name": "Cam", "Camera": {}},
        {"name": "Keys", "AxialSelectionNavigator": {"navCamera": "Cam"}}]})");
    const auto navigator = keys->transform().Find("Keys")->GetComponent<AxialSelectionNavigator>();
    EXPECT_EQ(navigator->NavCamera(), keys->transform().Find("Cam")->GetComponent<Camera>());
    navigator->SetContextCamera(main);
    EXPECT_EQ(navigator->NavCamera(), main);
}

TEST_F(ModuleTest, TheActiveContextsCameraGuidesTheKeysAndTheMainOneWhenNoContextIsLeft) {
    const auto navigator = core::Finder::FindOrThrow<AxialSelectionNavigator>();
    const auto camera = [&](const std::string& tag) {
        return Build(R"({"tag": ")" + tag + R"(", "Camera": {}})")->GetComponent<Camera>();
    };
    const auto main = camera("MainCamera"), near = camera("Untagged"), far = camera("Untagged");
    // The contexts differ in camera and layer alone. All of them offer A, so the selection plays
    // no part here.
    const auto add = [&](const Ref<Camera>& seenBy, int layer) {
        const auto context = std::make_shared<InputContext>(Selectables{button("A")}, Selectables(),
                                                            std::vector<InputActionPtr>(), false, layer, seenBy);
        contexts().AddContext(context);
        return context;
    };
    const auto lower = add(near, 0);
    EXPECT_EQ(navigator->NavCamera(), near) << "pushed";
    // A second context on the same layer goes on top and brings its camera. The next one goes in
    // beneath, and its camera must not be taken although it was added last.
    const auto upper = add(far, 0);
    const auto inserted = add(main, -1);
    EXPECT_EQ(navigator->NavCamera(), far) << "a context inserted below hands over nothing";
    contexts().RemoveContext(upper);
    EXPECT_EQ(navigator->NavCamera(), near) << "uncovered";
    contexts().RemoveContext(lower);
    EXPECT_EQ(navigator->NavCamera(), main);
    // The last context's camera is the main one itself, so its going would show nothing. Another
    // camera is set by hand first, and the return to the main one is then a visible change.
    navigator->SetContextCamera(far);
    contexts().RemoveContext(inserted);
    EXPECT_EQ(navigator->NavCamera(), main) << "the last one gone";
}

TEST_F(ModuleTest, AModuleWhoseCreationFailedNeverAsksToBecomeCurrent) {
    // The first module would take the gamepad's press, but no dispatch strategy serves it.
    WriteAsset("scenes/Next.json", R"({"children": [{"EventSystem": {}, "EngineInputDetector": {},
        "InputContextManager": {}, "ContextualOnActivationSelector": {}, "ActivateModuleOnGamepadInput": {},
        "AxialSelectionNavigator": {}, "SelectedObjectEventDispatcher": {"eventDispatchStrategy": "Pad"},
        "CompositeInputModule": {"eventDispatchStrategy": "None", "typeIdentifier": "Broken"},
        "CompositeInputModule#2": {"eventDispatchStrategy": "Pad", "typeIdentifier": "Gamepad"}}]})");
    // The module named "Broken" finds no dispatcher called "None" and fails on creation. It stands
    // first on the object and shares the activator with the second module, so it would get the
    // press if it still took part.
    Scenes::Load("Next");
    Step();
    std::string failures;
    for (const LogEntry& entry : Logged::TakeAll()) failures += entry.text + "\n";
    EXPECT_THAT(failures, HasSubstr("Did not find exactly one kvr.input.IEventDispatchStrategy strategy matching "
                                    "strategy name None."));
    // The press goes to the second module, whose dispatcher carries the name it asks for.
    useGamepad();
    EXPECT_EQ(GetCurrentModuleType(EventSystem::Current()), "Gamepad");
}

TEST_F(ModuleTest, ATextFieldOfTheActiveContextMayBeSelectedUnderTheMouse) {
    const auto field = Build(R"({"RectTransform": {}, "Canvas": {}, "children": [{"name": "Field",
        "RectTransform": {"anchor": [0, 0], "anchoredPosition": [700, 250], "sizeDelta": [200, 100]},
        "Image": {}, "InputField": {}}]})");
    const Ref<SceneObject> inField = field->transform().Find("Field")->sceneObject();
    hands.MoveMouse({700, 600});
    ASSERT_EQ(GetCurrentModuleType(EventSystem::Current()), "MouseOrTouch");
    // No context is active at first, and the two requests differ only in the kind of control: the
    // button is refused and the text field allowed.
    EXPECT_FALSE(SelectIfAllowed(EventSystem::Current(), ObjectOf(button("A")))) << "the pointer keeps no selection";
    EXPECT_TRUE(SelectIfAllowed(EventSystem::Current(), inField));
    EXPECT_EQ(selected(), "Field");
    // Once a context is active, the field must also be one of its controls. The exception for text
    // fields does not reach past that.
    push({button("A")}, 0);
    EXPECT_FALSE(SelectIfAllowed(EventSystem::Current(), inField)) << "not the context's";
}

TEST_F(ModuleTest, AGridPinsItsRowsEndsAndTopRowAsTheyStandAndPassesOverControlsThatCannotBeUsed) {
    // P Q R over S T.
    const auto grid = Build(R"({"GridNavigation": {}, "children": [{
        "each": [{"id": "P", "at": [0, 100]}, {"id": "Q", "at": [100, 100]}, {"id": "R", "at": [200, 100]},
                 {"id": "S", "at": [0, 0]}, {"id": "T", "at": [100, 0]}],
        "name": "$id", "Transform": {"position": "$at"}, "Button": {}}]})");
    const auto navigation = grid->GetComponent<GridNavigation>();
    // These are the ways up out of the grid, A from its left half and C from its right, each
    // without a search behind it.
    navigation->upFromTheLeft = {{button("A")}, false};
    navigation->upFromTheRight = {{button("C")}, false};
    const auto cell = [&](std::string_view name) { return grid->transform().Find(name)->GetComponent<Button>(); };
    // Each cell as "<" for a row's start, ">" for its end, and "^A" or "^C" for the way up from the top row.
    const auto pins = [&] {
        // Turns the pins of all five cells into one string, so each step compares the whole grid
        // at once. "unpinned" comes back if a cell has no navigation component yet.
        std::string all;
        for (const char* name : {"P", "Q", "R", "S", "T"}) {
            const auto ways = cell(name)->sceneObject().GetComponent<AdvancedSelectableNavigation>();
            if (!ways) return std::string("unpinned");
            // A way that lists no target and does not fall back to the search leads nowhere, which
            // is how a row's end is held.
            const auto stays = [](const DirectionalNavigationData& way) {
                return way.TargetSelectables.empty() && !way.FallbackToAutomaticSearchBehaviour;
            };
            const auto& up = ways->NavigateUp.TargetSelectables;
            all += std::string(name) + (stays(ways->NavigateLeft) ? "<" : "") +
                   (stays(ways->NavigateRight) ? ">" : "") +
                   (up.empty() ? "" : "^" + input::ObjectOf(up.front())->Name()) + " ";
        }
        return all;
    };
    // The top row runs from 0 to 200. Q at 100 is exactly in the middle and counts to the left
    // half, so it leads up to A. S and T are below and have no way up of their own.
    const std::string full = "P<^A Q^A R>^C S< T> ";
    // A cell that is passed over keeps the pins it had, so R still reads as before while Q takes
    // over the end of the row. Without R the row runs from 0 to 100, which puts Q in its right
    // half. In the last step P, Q and R keep their old pins, and S and T become the row that leads
    // up.
    const std::pair<std::function<void()>, std::string> steps[] = {
        {[] {}, full},
        // R goes: Q ends the top row and stands in its right half.
        {[&] { cell("R")->sceneObject().SetActive(false); }, "P<^A Q>^C R>^C S< T> "},
        {[&] { cell("R")->sceneObject().SetActive(true); }, full},
        // Shown but unusable, R is passed over by the keys as though it were gone.
        {[&] { cell("R")->SetInteractable(false); }, "P<^A Q>^C R>^C S< T> "},
        {[&] { cell("R")->SetInteractable(true); }, full},
        // With the whole top row unusable, the row below leads up.
        {[&] {
             for (const char* name : {"P", "Q", "R"}) cell(name)->SetInteractable(false);
         },
         "P<^A Q^A R>^C S<^A T>^C "},
    };
    for (const auto& [change, expected] : steps) {
        change();
        // The change is seen in the next frame, so one step lies between it and the reading.
        Step();
        EXPECT_EQ(pins(), expected);
    }
}

// Works on bare positions, with no scene or fixture, so the rule for rows and halves is tested
// apart from the component that applies it.
TEST(GridPlaces, EachCellKnowsItsRowsEndsAndTheTopRowsHalvesHoweverTheRowsFill) {
    struct Case {
        const char* layout;
        std::vector<Vector2> centres;
        std::vector<GridPlace> places;
    };
    // Fields that are not named stay false. A cell below the top row still has its half worked
    // out, as the starts of the lower rows show.
    constexpr GridPlace start{.rowStart = true, .leftHalf = true}, end{.rowEnd = true};
    constexpr GridPlace alone{.rowStart = true, .rowEnd = true, .leftHalf = true};
    constexpr GridPlace topLeft{.rowStart = true, .topRow = true, .leftHalf = true};
    constexpr GridPlace topRight{.rowEnd = true, .topRow = true};
    const Case cases[] = {
        {"two columns, the last row short",
         {{-1, 2}, {1, 2}, {-1, 0}, {1, 0}, {-1, -2}},
         {topLeft, topRight, start, end, alone}},
        {"a row of three, a cell in the middle",
         {{-2, 0}, {0, 0.5F}, {2, 0}},
         {topLeft, {.topRow = true, .leftHalf = true}, topRight}},
        {"one cell", {{5, 5}}, {{.rowStart = true, .rowEnd = true, .topRow = true, .leftHalf = true}}},
        {"none", {}, {}},
    };
    // Heights that differ by 0.5 share a row when 1 is given, and heights 2 apart make separate
    // rows. A cell in the middle, or alone at it, counts to the left half. In the short last row
    // the single cell is both the start and the end.
    for (const Case& each : cases) EXPECT_EQ(PlacesInGrid(each.centres, 1), each.places) << each.layout;
}

}  // namespace
}  // namespace kvr::input
