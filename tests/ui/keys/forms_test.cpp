/*
 * Checks keyboard behaviour around text fields: moving with Tab, submitting with Return, events
 * bound to a button, and texts chosen by input device. The fixture stacks three fields, Name above
 * Town above Chat, and the tests send simulated keys and clicks, then read the selection or the
 * text. What is selected decides where a key goes, so most tests click a field before they type.
 */
#include "core/localization/l.h"
#include "engine/events/event_system.h"
#include "input/contexts/input_context_manager.h"
#include "input/navigation/advanced_selectable_navigation.h"
#include "support/ui/ui_test.h"
#include "ui/keys/button_press_events.h"
#include "ui/text/device_texts.h"
#include "ui/text/submit_on_enter.h"

namespace kvr::ui {
namespace {

using namespace engine;

class FormsTest : public testing::UiTest {
public:
    FormsTest() {
        // Written before BuildCanvas, whose entries refer to it by name. "$y" is replaced by the
        // value that the entry passes, and 0 is the default.
        WriteAsset("field.json", R"({"parameters": {"y": 0}, "EmptyImage": {}, "TabNavigation": {},
            "RectTransform": {"anchor": [0.5, 0.5], "anchoredPosition": [0, "$y"], "sizeDelta": [300, 50]},
            "children": [{"name": "Text", "RichLabel": {}}]})");
        BuildCanvas(R"([
            {"name": "Name", "use": "field", "with": {"y": 100}, "InputField": {"textComponent": "Text"}},
            {"name": "Town", "use": "field", "with": {"y": 0}, "InputField": {"textComponent": "Text"}},
            {"name": "Chat", "use": "field", "with": {"y": -100}, "RichInputField": {"textComponent": "Text"},
             "RichTextSubmitOnEnter": {}, "Utf16BmpValidator": {}, "RichTextResetCaret": {}}])");
        // Parks the pointer in a corner, away from the centred fields, and makes the mouse the
        // last device used.
        user.MoveMouse({1, 1});
        Step();
    }

    static std::string Selected() {
        // With nothing selected the name is empty, so a comparison fails instead of reading
        // through an empty reference.
        const auto selected = EventSystem::Current()->Selected();
        return selected ? selected->Name() : "";
    }
};

TEST_F(FormsTest, TabWalksAFormOneFieldAtATime) {
    user.Click(CentreOf("Name"));
    // Chat is expected twice because it is the last field: Tab stays there and does not wrap round
    // to Name.
    for (const char* expected : {"Town", "Chat", "Chat"}) {
        user.Press(KeyCode::Tab);
        EXPECT_EQ(Selected(), expected);
    }
    // Shift is held down and not released, so the Tab that follows walks backwards.
    user.KeyDown(KeyCode::LeftShift);
    user.Press(KeyCode::Tab);
    EXPECT_EQ(Selected(), "Town");
}

TEST_F(FormsTest, TabMovesOnlyToWhatTheActiveInputContextOffers) {
    // As under a prompt that holds the name alone: the town below stays out of reach.
    const auto prompt = std::make_shared<input::InputContext>(input::Selectables{At<Selectable>("Name")},
                                                              input::Selectables{At<Selectable>("Name")},
                                                              std::vector<input::InputActionPtr>(), false, 0);
    input::OnEventSystem<input::InputContextManager>()->AddContext(prompt);
    Step();
    // Nothing was clicked, so it is the new context that selected the name.
    ASSERT_EQ(Selected(), "Name");
    user.Press(KeyCode::Tab);
    EXPECT_EQ(Selected(), "Name");
}

TEST_F(FormsTest, TabTakesTheFirstUsableListedTarget) {
    // A reference into the component, so the assignments below change the navigation in place.
    auto& down = ObjectAt("Name").AddComponent<input::AdvancedSelectableNavigation>()->NavigateDown;
    // With no targets and the automatic search turned off, Tab has nowhere to go, although Town
    // lies right below.
    down = {.TargetSelectables = {}, .FallbackToAutomaticSearchBehaviour = false};
    user.Click(CentreOf("Name"));
    user.Press(KeyCode::Tab);
    EXPECT_EQ(Selected(), "Name");

    down.TargetSelectables = {At<Selectable>("Town"), At<Selectable>("Chat")};
    // Town is listed first but cannot be used, so the search has to go on to Chat.
    At<Selectable>("Town")->SetInteractable(false);
    user.Press(KeyCode::Tab);
    EXPECT_EQ(Selected(), "Chat");
}

TEST_F(FormsTest, OnlyReturnSubmitsAndEmojiAreRefused) {
    const auto chat = At<RichInputField>("Chat");
    std::vector<std::string> sent;
    // Records the text at the moment of submitting. The "hé" found at the end shows that this
    // happens before the field is cleared.
    At<SubmitOnEnter>("Chat")->SubmitAction.Add(chat.Get(), [&] { sent.push_back(chat->Text()); });
    user.Click(CentreOf("Chat"));
    // The emoji lies outside the Basic Multilingual Plane and is dropped, while the accented
    // letter lies within it and stays.
    user.Type("h\U0001F41Dé");
    user.Press(KeyCode::Return);
    EXPECT_EQ(chat->Text(), "");

    user.Click(CentreOf("Chat"));
    user.Type("draft");
    // Leaving the field keeps the draft and submits nothing, so the list still has one entry.
    user.Click(CentreOf("Name"));
    EXPECT_EQ(chat->Text(), "draft");
    EXPECT_EQ(sent, std::vector<std::string>{"hé"});
}

TEST_F(FormsTest, ButtonEventsFireOncePerPressAndNotWhileTyping) {
    std::string fired;
    const auto polled = Add<EventOnButtonPress>();
    const auto global = Add<EventOnGlobalButtonPress>();
    polled->OnPress.Add(polled.Get(), [&](auto&) { fired += "release "; });
    global->OnPress.Add(global.Get(), [&](auto&) { fired += "global "; });
    // Holding the key for half a second, over many frames, must still count as one press.
    const auto holdSubmit = [&] {
        user.KeyDown(KeyCode::Return);
        StepFor(0.5F);
        user.KeyUp(KeyCode::Return);
        StepFor(0.5F);
    };
    // Return wakes the navigation, which would select the form's first field.
    SceneObject& form = ObjectAt("Canvas");
    form.SetActive(false);
    holdSubmit();
    holdSubmit();
    // The exchange empties the record, so the second half starts clean.
    EXPECT_EQ(std::exchange(fired, ""), "global release global release ");

    form.SetActive(true);
    // Leaves only the polled listener, which must stay silent while a text field has the focus.
    global->sceneObject().SetActive(false);
    user.Click(CentreOf("Name"));
    holdSubmit();
    EXPECT_EQ(fired, "");
}

TEST_F(FormsTest, TextsPreferTheVariantForTheDeviceInUse) {
    core::L::Localizer().SetPairs({{"draw.mouse", "Click"}, {"draw.gamepad", "Press"}});
    const auto substitutor = Add<InputTypeLocalizationSubstitutor>();
    EXPECT_EQ(substitutor->Substitute("draw"), "draw.mouse");
    // "undo" has no variant for any device, so the key comes back unchanged.
    EXPECT_EQ(substitutor->Substitute("undo"), "undo");
    user.Press(GamepadButton::Start);
    // Gives the change of device time to be noticed before the next question.
    Step(2);
    EXPECT_EQ(substitutor->Substitute("draw"), "draw.gamepad");
}

}  // namespace
}  // namespace kvr::ui
