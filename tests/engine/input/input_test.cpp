/*
 * Checks how input events submitted between frames turn into the state that a frame reads: mouse,
 * touches, keys, typed text, named axes and gamepad. Events go in through Input::Submit or the
 * driver, and a step of the engine makes them visible. Several tests turn on what happens when
 * more events arrive than one frame can show, or when a switch or an unplugged device changes
 * things in the middle of a press.
 */
#include "engine/input/input.h"
#include "support/engine/input_driver.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

using namespace input_event;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using enum TouchPhase;

class InputTest : public testing::EngineTest {
protected:
    // Submits everything before the single step, so that all the events compete for the same
    // frame.
    void inOneFrame(std::initializer_list<InputEvent> events) {
        for (const InputEvent& event : events) Input::Submit(event);
        Step();
    }

    static std::vector<std::pair<int, TouchPhase>> touches() {
        std::vector<std::pair<int, TouchPhase>> all;
        for (const Touch& touch : Input::Touches()) all.emplace_back(touch.fingerId, touch.phase);
        return all;
    }

    testing::InputDriver input{*this};
};

TEST_F(InputTest, AClickWithinOneFrameLandsWhereItWasMade) {
    // The move after the release is held back for the next frame; otherwise the click would seem
    // to land at (500, 500).
    inOneFrame({MouseMoved{{10, 20}}, MouseButton{0, true}, MouseButton{0, false}, MouseMoved{{500, 500}}});
    EXPECT_TRUE(Input::MouseWentDown(0) && Input::MouseWentUp(0) && !Input::MouseHeld(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(10, 20));

    Step();
    EXPECT_FALSE(Input::MouseWentDown(0) || Input::MouseWentUp(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(500, 500));
    EXPECT_GT(Input::RawAxisValue("Mouse X"), 0);
    Step();
    // The axis tells of movement within one frame, so it falls back to zero once the pointer
    // rests.
    EXPECT_EQ(Input::RawAxisValue("Mouse X"), 0);
}

TEST_F(InputTest, FingersTakeTheLowestFreeNumber) {
    inOneFrame({Finger{901, Began, {1, 1}}, Finger{902, Began, {2, 2}}});
    input.Finger(901, Canceled, {1, 1});
    // A canceled finger is still listed for the frame in which it ends, and its number is free
    // only afterwards.
    EXPECT_THAT(touches(), ElementsAre(Pair(0, Canceled), Pair(1, Stationary)));

    inOneFrame({Finger{903, Began, {3, 3}}, Finger{902, Moved, {5, 2}}});
    // Finger 903 takes the freed number 0 but is listed after the older finger, so the order is by
    // arrival and not by number. The delta below is (5, 2) less (2, 2).
    EXPECT_THAT(touches(), ElementsAre(Pair(1, Moved), Pair(0, Began)));
    EXPECT_EQ(Input::Touches()[0].delta, Vector2(3, 0));
}

TEST_F(InputTest, TapsFasterThanTheFramesAreEachSeenFromBeginningToEndAsFingerZero) {
    inOneFrame({Finger{7, Began, {}}, Finger{7, Ended, {}}, Finger{8, Began, {}}, Finger{8, Ended, {}}});
    // One phase is shown per frame, so the four events take four frames. The second tap is finger
    // zero again because the first has ended by then.
    for (const TouchPhase phase : {Began, Ended, Began, Ended}) {
        EXPECT_THAT(touches(), ElementsAre(Pair(0, phase)));
        Step();
    }
    EXPECT_THAT(touches(), IsEmpty());
}

TEST_F(InputTest, TheSwitchesGovernFurtherFingersAndTheSimulatedMouse) {
    Input::SetMultiTouchEnabled(false);
    inOneFrame({Finger{1, Began, {30, 40}}, Finger{2, Began, {0, 0}}});
    EXPECT_THAT(touches(), ElementsAre(Pair(0, Began)));
    EXPECT_TRUE(Input::MouseWentDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(30, 40));

    // Switched off while finger 1 still holds the simulated button. Its release must still get
    // through, or the button would stay held; finger 3, which begins afterwards, presses nothing.
    Input::SetSimulateMouseWithTouches(false);
    input.Finger(1, Ended, {30, 40});
    EXPECT_FALSE(Input::MouseHeld(0)) << "a press that began as the mouse must end as the mouse";
    input.Finger(3, Began, {5, 5});
    EXPECT_FALSE(Input::MouseHeld(0));
}

TEST_F(InputTest, OnAMobilePlatformTheMouseIsFingerZero) {
    device->profile.platform = RuntimePlatform::Android;
    Input::SetSimulateMouseWithTouches(false);
    input.MoveMouse({50, 60});
    // Without a button down, a moving mouse is no touch.
    EXPECT_THAT(touches(), IsEmpty());

    input.MouseDown();
    ASSERT_THAT(touches(), ElementsAre(Pair(0, Began)));
    EXPECT_EQ(Input::Touches()[0].position, Vector2(50, 60));
    EXPECT_FALSE(Input::MouseHeld(0));
    input.MouseUp();
    EXPECT_THAT(touches(), ElementsAre(Pair(0, Ended)));
}

TEST_F(InputTest, ARepeatTypesAgainButIsNoNewPress) {
    input.KeyDown(KeyCode::Backspace);
    // Backspace is already held from the line above, so its second key-down is a repeat: it adds
    // "\b" to the text without counting as a new press. Shift goes down before it in the same
    // frame, so the last stroke carries it.
    inOneFrame({Text{"é"}, Key{KeyCode::LeftShift, true}, Key{KeyCode::Backspace, true}});
    EXPECT_FALSE(Input::KeyWentDown(KeyCode::Backspace));
    EXPECT_EQ(Input::TypedText(), "é\b");
    ASSERT_EQ(Input::KeyStrokes().size(), 3U);
    EXPECT_TRUE(Input::KeyStrokes().back().shift);
}

TEST_F(InputTest, EachNameIsBothAButtonAndAnAxis) {
    const std::tuple<InputEvent, const char*, float> cases[] = {
        {Key{KeyCode::KeypadEnter, true}, "Submit", 1},
        {Key{KeyCode::LeftArrow, true}, "Horizontal", -1},
        {MouseButton{0, true}, "Fire1", 1},
        {PadButton{GamepadButton::East, true}, "Cancel", 1},
        {PadButton{GamepadButton::Start, true}, "joystick button 7", 1},
        {PadAxis{GamepadAxis::StickY, 0.75F}, "Vertical", 0.75F},
    };
    for (const auto& [event, name, value] : cases) {
        inOneFrame({event});
        EXPECT_TRUE(Input::ButtonWentDown(name) && Input::ButtonHeld(name)) << name;
        EXPECT_EQ(Input::RawAxisValue(name), value) << name;
    }
    // The raw value jumps to -1 at once, while the smoothed one is still on its way and gets there
    // only with more time.
    EXPECT_GT(Input::AxisValue("Horizontal"), -1);
    StepFor(1);
    EXPECT_EQ(Input::AxisValue("Horizontal"), -1);
    EXPECT_THROW(Input::ButtonHeld("Jump"), ArgumentException);
}

TEST_F(InputTest, ARestingOrUnpluggedGamepadPushesNothing) {
    inOneFrame(
        {PadAxis{GamepadAxis::StickX, 0.1F}, PadAxis{GamepadAxis::PadY, 1}, PadButton{GamepadButton::South, true}});
    // A stick pushed by only 0.1 counts as resting.
    EXPECT_EQ(Input::RawAxisValue("Horizontal"), 0);

    // No release is submitted for the pad axis or the button; the removal alone must let go of
    // both, so that nothing stays held.
    inOneFrame({PadRemoved{}});
    EXPECT_EQ(Input::RawAxisValue("Vertical"), 0);
    EXPECT_TRUE(Input::ButtonWentUp("Submit"));
    EXPECT_FALSE(Input::AnyKeyHeld());
}

}  // namespace
}  // namespace kvr::engine
