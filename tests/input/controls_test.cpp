/*
 * Drives a canvas of working controls through a simulated user and checks what each control then
 * holds, reports or shows. The fixture builds the event system and one shared form from JSON, and
 * hands the tests an input driver. A test aims with at(), which turns a place on a control into a
 * screen point, and reads the result through get(). The expected numbers follow from the sizes
 * written in the form, so a change to its layout moves them as well. The last suite repeats a few
 * actions in offscreen windows of two sizes and looks at the pixels drawn.
 */
#include <functional>
#include <set>

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/image.h"
#include "engine/controls/dropdown.h"
#include "engine/controls/scroll_view.h"
#include "engine/controls/slider.h"
#include "engine/controls/toggle.h"
#include "engine/events/event_system.h"
#include "input/dispatch/pointer_event_dispatcher.h"
#include "input/register_types.h"
#include "input/widgets/input_widgets.h"
#include "support/content/content_test.h"
#include "support/engine/input_driver.h"
#include "support/engine/screenshots.h"

namespace kvr::input {
namespace {

using namespace engine;
using ::testing::ElementsAre;

/// Every control, on a canvas of 1280 by 720 units.
constexpr std::string_view form = R"({
  "RectTransform": {}, "Canvas": {}, "CanvasScaler": {"referenceResolution": [1280, 720]}, "Image": {"color": "#20262e"},
  "children": [
    {"name": "Button", "RectTransform": {"anchoredPosition": [-400, 280], "sizeDelta": [200, 50]},
     "Image": {"color": "#4070c0", "cornerRadius": 8}, "Button": {"targetGraphic": "."}},
    {"name": "Toggle", "RectTransform": {"anchoredPosition": [-200, 280], "sizeDelta": [50, 50]},
     "Image": {"color": "#485260", "cornerRadius": 8}, "Toggle": {"shownWhenOn": "Tick"},
     "children": [{"name": "Tick", "RectTransform": {"inset": [12, 12, 12, 12]}, "Image": {}}]},
    {"name": "Slider", "RectTransform": {"anchoredPosition": [-400, 200], "sizeDelta": [200, 20]},
     "Image": {"color": "#485260"},
     "Slider": {"navigation": {"mode": "Vertical"}, "maxValue": 10, "wholeNumbers": true, "fill": "Fill", "handle": "Knob"},
     "children": [{"name": "Fill", "Image": {"color": "#e0a030"}},
                  {"name": "Knob", "RectTransform": {"inset": [-15, -5, -15, -5]}, "Image": {"cornerRadius": 15}}]},
    {"name": "Scroll", "RectTransform": {"anchoredPosition": [400, 200], "sizeDelta": [200, 100]},
     "Image": {"color": "#485260"}, "Mask": {},
     "ScrollView": {"content": "Page", "verticalScrollbar": "Bar", "horizontal": false},
     "ScrollOnAxisInput": {"inputId": "Vertical"},
     "children": [{"name": "Page", "RectTransform": {"anchor": [0.5, 1], "sizeDelta": [200, 500]},
                   "Image": {"color": "#4070c0", "gradientColor": "#c04070"}}]},
    {"name": "Bar", "RectTransform": {"anchoredPosition": [520, 200], "sizeDelta": [20, 100]},
     "Image": {"color": "#485260"}, "Scrollbar": {"direction": "BottomToTop", "handle": "Thumb"},
     "children": [{"name": "Thumb", "Image": {"cornerRadius": 10}}]},
    {"name": "Choice", "RectTransform": {"anchoredPosition": [0, 200], "sizeDelta": [240, 50]},
     "Image": {"color": "#485260"},
     "RichDropdown": {"options": ["One", "Two", "Three", "Four", "Five"], "captionText": "Caption", "listTemplate": "List"},
     "children": [
       {"name": "Caption", "RichLabel": {"fontSize": 24, "alignment": "MiddleCenter"}},
       {"name": "List", "active": false, "RectTransform": {"anchor": [0.5, 0], "pivot": [0.5, 1], "sizeDelta": [240, 120]},
        "Image": {"color": "#101418"}, "Mask": {}, "ScrollView": {"content": "Rows", "horizontal": false},
        "children": [{"name": "Rows", "RectTransform": {"anchor": [0.5, 1], "sizeDelta": [240, 40]}, "children": [
          {"name": "Row", "Toggle": {"shownWhenOn": "Mark"}, "children": [
            {"name": "Mark", "Image": {"color": "#4070c0"}},
            {"name": "Words", "RichLabel": {"fontSize": 24, "alignment": "MiddleCenter"}}]}]}]}]},
    {"name": "Field", "RectTransform": {"anchoredPosition": [-400, 100], "sizeDelta": [300, 50]},
     "Image": {"color": "#101418"}, "Mask": {},
     "MobileKeyboardInputField": {"textComponent": "Typed", "placeholder": "Hint"},
     "children": [{"name": "Hint", "Label": {"text": "Name", "fontSize": 24, "color": "#808080"}},
                  {"name": "Typed", "RectTransform": {"inset": [10, 0, 10, 0]},
                   "Label": {"fontSize": 24, "alignment": "MiddleLeft"}}]}
  ]})";

// GoogleTest makes a new fixture for each test, so the form, the selection and the field's text
// start afresh and no test has to put anything back.
class Controls : public kvr::testing::ContentTest {
public:
    Controls() {
        // The registration comes first because the JSON names its components by type. The event
        // system is built before the form, and the three frames at the end let the new controls
        // start before a test measures or presses them.
        RegisterTypes();
        Build(R"({"use": "templates/event_system"})");
        root = Build(form);
        field = get<MobileKeyboardInputField>("Field");
        Step(3);
    }

    template <class T>
    Ref<T> get(std::string_view path) {
        // The path is relative to the form's root, with a slash between levels as in
        // "Slider/Knob". It must name an existing object, since the result of Find is used at
        // once.
        return root->transform().Find(path)->GetComponent<T>();
    }

    /// The screen point at a distance in units from an object's centre.
    Vector2 at(std::string_view path, Vector2 offset = Vector2(0)) {
        // The offset is added in the control's own units before the transform is applied, so the
        // same offset marks the same spot of the control at whatever size the canvas is drawn.
        const Ref<RectTransform> rect = get<RectTransform>(path);
        return rect->TransformPoint({rect->LocalRect().Center() + offset, 0});
    }

    void chord(KeyCode modifier, KeyCode key) {
        user.KeyDown(modifier);
        user.Press(key);
        user.KeyUp(modifier);
    }

    // The axis goes back to zero so that the next flick counts as a new push, and the wait keeps
    // one flick from running into the next.
    void flick(GamepadAxis axis, float value) {
        user.Push(axis, value);
        user.Push(axis, 0);
        StepFor(0.25F);
    }

    /// Wakes the gamepad's module, and then selects a control.
    void takeGamepadTo(std::string_view path) {
        user.Press(GamepadButton::North);
        get<Selectable>(path)->Select();
    }

    // The driver is given the fixture itself, whose frames it steps as it sends input.
    kvr::testing::InputDriver user{*this};
    Ref<SceneObject> root;
    Ref<MobileKeyboardInputField> field;
};

// The slider is 200 wide and runs from 0 to 10 in whole numbers. A click 42 right of the middle is
// at 142 of 200, or 7.1, which rounds to 7. The knob then stands at +40, and a press 14 beside its
// middle would read as 7.7 and give 8 if it jumped; as a grab it changes nothing. The drag far
// past the end stops at 10, and the disabled slider ignores the last click, so two values are
// reported.
TEST_F(Controls, ASliderJumpsToAPressButNotUnderAGrabAndStaysInItsRange) {
    const auto slider = get<Slider>("Slider");
    std::vector<float> values;
    const Subscription listening = slider->onValueChanged.Subscribe([&](float value) { values.push_back(value); });
    user.Click(at("Slider", {42, 0}));
    user.Click(at("Slider/Knob", {14, 0}));
    user.Drag(at("Slider/Knob"), at("Slider", {900, 0}), 1);
    slider->SetInteractable(false);
    user.Click(at("Slider"));
    EXPECT_THAT(values, ElementsAre(7, 10));
}

// The view shows 100 of 500 units, hence the bar's size of 0.2. One notch of the wheel takes it
// from 1 to 0.7. The thumb is 20 long on a bar of 100 and so has 80 to travel: dragging it down by
// 40 takes off half the range, from 0.7 to 0.2.
TEST_F(Controls, AScrollBarAndItsViewFollowEachOther) {
    const auto bar = get<Scrollbar>("Bar");
    EXPECT_FLOAT_EQ(bar->Size(), 0.2F);
    user.MoveMouse(at("Scroll"));
    user.Scroll({0, -1});
    EXPECT_NEAR(bar->Value(), 0.7F, 1e-4);
    user.Drag(at("Bar/Thumb"), at("Bar/Thumb", {0, -40}));
    EXPECT_NEAR(get<ScrollView>("Scroll")->NormalizedPosition().y, 0.2F, 1e-3);
}

TEST_F(Controls, AnAxisScrollsByItsSpeedAndPassesOverEmptyContent) {
    const auto bar = get<Scrollbar>("Bar");
    // With no control left to select, the push of the stick cannot be taken as navigation and
    // reaches the scroll action instead.
    for (const Ref<Selectable>& control : Selectable::All()) control->SetInteractable(false);
    const auto view = get<ScrollView>("Scroll");
    user.Push(GamepadAxis::StickY, -1);
    const float before = bar->Value();
    Step();
    EXPECT_NEAR(before - bar->Value(), 0.05F, 1e-4);

    // Content without height leaves nothing to scroll. The bar has to rest at 1, and the stick,
    // still held down, must not move it.
    view->content->SetSizeDelta({200, 0});
    Step(2);
    EXPECT_EQ(bar->Value(), 1);
}

// The list hangs from the lower edge of the control, 25 below its middle, and its rows are 40
// high. The first row's middle is therefore at -45 and the second's at -85, so the click picks
// index 1, "Two".
TEST_F(Controls, ADropdownTakesAClickOnARowAndShieldsWhatLiesBesideIt) {
    const auto dropdown = get<RichDropdown>("Choice");
    user.Click(at("Choice"));
    user.Click(at("Choice", {0, -85}));
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(dropdown->captionText->text, "Two");
    EXPECT_FALSE(dropdown->IsExpanded());

    user.Click(at("Choice"));
    // This click lands on the toggle while the list is open. It closes the list and goes no
    // further, so the toggle stays off.
    user.Click(at("Toggle"));
    EXPECT_FALSE(dropdown->IsExpanded() || get<Toggle>("Toggle")->IsOn());

    user.Click(at("Choice"));
    root->SetActive(false);
    Step();
    // The two children are the caption and the inactive list template. The copy that was opened
    // has to be gone once the form is hidden.
    EXPECT_EQ(dropdown->transform().ChildCount(), 2);
}

// The slider's navigation mode is Vertical, which leaves the horizontal stick free to change its
// value by one whole step.
TEST_F(Controls, AGamepadStepsASliderAndWalksADropdown) {
    takeGamepadTo("Slider");
    flick(GamepadAxis::StickX, 1);
    EXPECT_EQ(get<Slider>("Slider")->Value(), 1);

    takeGamepadTo("Choice");
    user.Press(GamepadButton::South);
    // Six flicks over five rows show that the walk stops at the last one. The list is 120 high
    // below -25 and so ends at -145; scrolled to its end, the last row has its middle at -125.
    for (int row = 0; row < 6; ++row) flick(GamepadAxis::StickY, -1);
    EXPECT_NEAR(EventSystem::Current()->Selected()->transform().Position().y, at("Choice", {0, -125}).y, 0.1);
    user.Press(GamepadButton::South);
    EXPECT_EQ(get<RichDropdown>("Choice")->Value(), 4);

    user.Press(GamepadButton::South);
    user.Press(GamepadButton::East);
    EXPECT_FALSE(get<RichDropdown>("Choice")->IsExpanded());
    EXPECT_EQ(EventSystem::Current()->Selected()->Name(), "Choice");
}

// The flag is two code points and the accented letter is two as well, yet each goes with a single
// key. After the cut the text is "red caf " with the caret behind "caf"; deleting a word leaves
// "red" and two spaces, and the paste at the start puts the letter in front.
TEST_F(Controls, AFieldEditsWholeCharactersAndWords) {
    user.Click(at("Field"));
    user.Type("red cafe\u0301 🇫🇷");
    user.Press(KeyCode::Backspace);
    EXPECT_EQ(field->Text(), "red cafe\u0301 ");
    user.Press(KeyCode::LeftArrow);
    chord(KeyCode::LeftShift, KeyCode::LeftArrow);
    chord(KeyCode::LeftControl, KeyCode::X);
    EXPECT_EQ(device->clipboard, "e\u0301");
    chord(KeyCode::LeftControl, KeyCode::Backspace);
    user.Press(KeyCode::Home);
    chord(KeyCode::LeftControl, KeyCode::V);
    EXPECT_EQ(field->Text(), "e\u0301red  ");
    EXPECT_FALSE(field->placeholder->Enabled());
}

TEST_F(Controls, AFieldLeftAloneStopsBlinkingWithItsCaretShown) {
    user.Click(at("Field"));
    // The form has no object named "Mark" under the field, so the caret is looked up among the
    // images the field holds at run time. It counts as shown when its alpha is above zero.
    const auto caretShown = [&] {
        for (const auto& mark : field->sceneObject().GetComponentsInChildren<Image>()) {
            if (mark->sceneObject().Name() == "Mark") return mark->color.a > 0;
        }
        return false;
    };
    // Eight looks a quarter of a second apart gather the states seen. Both values in the set mean
    // the caret blinked, and true alone means it stood still and visible.
    const auto seenOverTwoSeconds = [&] {
        std::set<bool> seen;
        for (int look = 0; look < 8; ++look) {
            StepFor(0.25F);
            seen.insert(caretShown());
        }
        return seen;
    };
    EXPECT_EQ(seenOverTwoSeconds(), (std::set<bool>{false, true}));
    StepFor(4);
    EXPECT_EQ(seenOverTwoSeconds(), std::set<bool>{true});
    user.Type("a");
    EXPECT_EQ(seenOverTwoSeconds(), (std::set<bool>{false, true}));
}

// Return puts in a line break here instead of ending the edit. Home goes to the start of the
// second line, and the up arrow followed by End reaches the end of "one", where the last character
// is typed.
TEST_F(Controls, AFieldOfSeveralLinesTakesReturnAndMovesByLines) {
    field->lineType = LineType::MultiLineNewline;
    user.Click(at("Field"));
    user.Type("one");
    user.Press(KeyCode::Return);
    user.Type("three");
    user.Press(KeyCode::Home);
    user.Type("<");
    user.Press(KeyCode::UpArrow);
    user.Press(KeyCode::End);
    user.Type(">");
    EXPECT_EQ(field->Text(), "one>\n<three");
}

TEST_F(Controls, PastedTextIsFilteredAndLimitedAndAMaskedOneIsNeverShownOrCopied) {
    field->masked = true;
    field->characterLimit = 4;
    // A validator that returns 0 drops the character. Of the pasted text the 7 goes this way, the
    // line break and the tab are dropped too, and the limit of 4 cuts the rest to "éabc".
    Subscription noDigits = field->AddValidator([](auto&, int, char32_t added) { return added == U'7' ? 0 : added; });
    user.Click(at("Field"));
    device->clipboard = "é7\n\tabcdef";
    chord(KeyCode::LeftControl, KeyCode::V);
    EXPECT_EQ(field->Text(), "éabc");
    EXPECT_EQ(field->textComponent->text, "••••");

    chord(KeyCode::LeftControl, KeyCode::A);
    chord(KeyCode::LeftControl, KeyCode::C);
    EXPECT_NE(device->clipboard, "éabc");
    noDigits.Reset();
    // Everything is still selected, so the 7 replaces the four characters and fits within the
    // limit. It is accepted because the validator's subscription was reset just before.
    user.Type("7");
    EXPECT_EQ(field->Text(), "7");
}

// The first Return ends the edit and reports "Ada"; the second starts a new one. Escape drops "Bo"
// and reports the restored text, so "Ada" is heard twice.
TEST_F(Controls, ReturnEndsTheEditingOnceAndEscapeTakesItBack) {
    std::vector<std::string> ended;
    const Subscription listening = field->onEndEdit.Subscribe([&](const std::string& text) { ended.push_back(text); });
    takeGamepadTo("Field");
    user.Type("Ada");
    user.Press(KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    user.Press(KeyCode::Return);
    user.Type("Bo");
    user.Press(KeyCode::Escape);
    EXPECT_THAT(ended, ElementsAre("Ada", "Ada"));
}

TEST_F(Controls, TheOnScreenKeyboardOpensForAFieldAndReportsItsDoneKey) {
    device->touchScreen = true;
    field->clearOnSubmit = true;
    std::vector<std::string> sent;
    // The listener reads the text while it is being called. Finding "hello" there and an empty
    // field afterwards shows that the event comes before clearOnSubmit empties the field.
    const Subscription listening = field->onKeyboardSubmit.Subscribe([&] { sent.push_back(field->Text()); });
    user.Tap(at("Field"));
    EXPECT_TRUE(device->onScreenKeyboard);
    user.Type("hello");
    user.Press(KeyCode::Return);
    EXPECT_THAT(sent, ElementsAre("hello"));
    EXPECT_EQ(field->Text(), "");
    EXPECT_FALSE(device->onScreenKeyboard);
}

// On screen, a still mouse over a still scene is not tested again; what changes beneath it still counts.
TEST_F(Controls, AStillMouseFollowsWhatMovesOrStopsTakingThePointerBeneathIt) {
    kvr::testing::OpenOffscreenWindow({1280, 720});
    const auto pointer = EventSystem::Current()->GetComponent<PointerEventDispatcher>();
    const auto over = [&] {
        // Index -1 is the mouse. A missing record and a pointer over nothing both give an empty
        // name.
        const PointerEventData* mouse = pointer->PointerForIndex(-1);
        return mouse && mouse->pointerEnter ? mouse->pointerEnter->Name() : "";
    };
    const Ref<RectTransform> button = get<RectTransform>("Button");
    const Ref<Image> image = get<Image>("Button");
    user.MoveMouse(at("Button"));
    Step(2);
    ASSERT_EQ(over(), "Button");

    const Vector2 home = button->AnchoredPosition();
    // The changes run in order and build on each other: each one undoes what the one before did,
    // so the expected answer simply flips from row to row, starting from a mouse that is over the
    // button.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"moved away", [&] { button->SetAnchoredPosition(home + Vector2(0, -300)); }},
        {"moved back", [&] { button->SetAnchoredPosition(home); }},
        {"no longer a target", [&] { image->raycastTarget = false; }},
        {"a target again", [&] { image->raycastTarget = true; }},
    };
    bool expectOver = true;
    for (const auto& [what, change] : changes) {
        change();
        expectOver = !expectOver;
        Step(2);
        EXPECT_EQ(over() == "Button", expectOver) << what;
    }
}

// The parameter is the window's size in pixels.
class ControlsOnScreen : public Controls, public ::testing::WithParamInterface<Vector2Int> {};

TEST_P(ControlsOnScreen, ShowWhatTheUserDid) {
    kvr::testing::OpenOffscreenWindow(GetParam());
    Step(2);
    // Each call takes a new screenshot, so the pixel shows the frame as it stands at that moment.
    const auto pixelAt = [](Vector2 point) { return kvr::testing::PixelAt(kvr::testing::TakeScreenshot(), point); };
    user.Click(at("Toggle"));
    user.Click(at("Slider", {40, 0}));
    user.Click(at("Choice"));
    EXPECT_EQ(pixelAt(at("Toggle")), (Color32{255, 255, 255, 255}));
    // The click at +40 sets the slider to 7, so the fill covers the left 70 percent. The point at
    // -50 is a quarter of the way along and has the fill's colour.
    EXPECT_EQ(pixelAt(at("Slider", {-50, 0})), (Color32{0xe0, 0xa0, 0x30, 255}));
    // The first row is the current choice and shows its mark. The point lies well to the left,
    // away from the centred words.
    EXPECT_EQ(pixelAt(at("Choice", {-100, -45})), (Color32{0x40, 0x70, 0xc0, 255}));
    kvr::testing::OfferScreenshot("controls_list_" + std::to_string(GetParam().x));

    // The dropdown's list is still open, so the first click is spent on closing it and the second
    // one reaches the field.
    user.Click(at("Field"));
    user.Click(at("Field"));
    user.Type("A name far too long for its fíeld");
    // The text area ends 10 units inside the field's right edge, at +140. Text too long for it
    // pushes the caret against that end, where it shows bright on the dark background.
    EXPECT_GT(pixelAt(at("Field", {139, 0})).r, 200) << "the caret, scrolled into view";
    chord(KeyCode::LeftShift, KeyCode::LeftArrow);
    kvr::testing::OfferScreenshot("controls_field_" + std::to_string(GetParam().x));
}

// The two sizes differ in shape as well as in scale, so the form's points must hold on a wider
// screen too.
INSTANTIATE_TEST_SUITE_P(Sizes, ControlsOnScreen, ::testing::Values(Vector2Int(1280, 720), Vector2Int(2340, 1080)));

}  // namespace
}  // namespace kvr::input
