/*
 * Switches between gamepad and mouse and checks what follows the active input: icons, hint texts,
 * the selected control and activation events. The fixture takes its cues from the loaded scene,
 * and the other tests build small ones from JSON. Input is sent first and a frame is stepped
 * afterwards, since the checks read the state after that frame.
 */
#include <gmock/gmock.h>

#include <fmt/core.h>

#include "content/localization/label_localizers.h"
#include "engine/assets/scenes.h"
#include "engine/canvas/graphics/image.h"
#include "engine/controls/button.h"
#include "playmat/cues/input_type_cues.h"
#include "support/logged.h"
#include "support/playmat/playmat_test.h"

namespace kvr::playmat {
namespace {

using namespace engine;
using namespace kvr::testing;

class CuesTest : public PlaymatTest {
protected:
    CuesTest() {
        LoadScene();
        backCue = UiTest::At<Image>("Hud/BackCue");
        hint = UiTest::At<content::RichTextLocalizer>("Hud/Hint");
        padOnly = UiTest::At<NotifiedEventsForInputModuleActivation>("Hud/PadOnly");
        // Added after the scene is loaded, when the first value has already been told, so the list
        // begins with the change to the gamepad.
        padOnly->onModuleActiveStateChange.Add(&*padOnly, [this](bool active) { heard.push_back(active); });
    }

    void useGamepad() {
        user.Press(GamepadButton::South);
        Step();
    }
    // Two positions make sure that the mouse moves: if it already stood at the first, the second
    // still brings 20 pixels of motion.
    void useMouse() {
        user.MoveMouse({300, 300});
        user.MoveMouse({320, 300});
        Step();
    }

    Ref<Image> backCue;
    Ref<content::RichTextLocalizer> hint;
    Ref<NotifiedEventsForInputModuleActivation> padOnly;
    std::vector<bool> heard;
};

TEST_F(CuesTest, TheGamepadShowsIconsAndFlipsTextsInOnePassAndTheMouseTurnsThemBack) {
    EXPECT_FALSE(backCue->Enabled());
    EXPECT_EQ(hint->LocKey(), "playmat.hint.tap");

    useGamepad();
    EXPECT_TRUE(backCue->Enabled());
    ASSERT_TRUE(backCue->sprite);
    EXPECT_EQ(backCue->rectTransform().SizeDelta(), Vector2(96, 96));
    EXPECT_EQ(hint->LocKey(), "playmat.hint.press");

    useMouse();
    EXPECT_FALSE(backCue->Enabled());
    EXPECT_EQ(hint->LocKey(), "playmat.hint.tap");
    EXPECT_THAT(heard, ::testing::ElementsAre(true, false));
}

TEST_F(CuesTest, ACueWithoutAnIconForItsBindingShowsNothing) {
    const Ref<SceneObject> cue =
        Build(R"({"RectTransform": {}, "Image": {"enabled": false}, "InputImageCue": {"inputId": "Submit"}})");
    Step();
    useGamepad();
    EXPECT_FALSE(cue->GetComponent<Image>()->Enabled());
    // The scene's own cue shows that the switch to the gamepad did happen, so the built one stays
    // hidden for want of an icon.
    EXPECT_TRUE(backCue->Enabled());
}

TEST_F(CuesTest, ASelectionWaitsForItsControlToBecomeInteractable) {
    const Ref<SceneObject> panel = Build(R"({"RectTransform": {}, "Canvas": {}, "children": [
        {"name": "Later", "active": false, "RectTransform": {}, "Image": {}, "Button": {"interactable": false},
         "SetSelectedOnEnable": {}}]})");
    const Ref<SceneObject> later = panel->transform().Find("Later")->sceneObject();
    useGamepad();
    // Active but not yet interactable: three frames must pass without a selection, and the wait
    // must survive them.
    later->SetActive(true);
    Step(3);
    EXPECT_NE(EventSystem::Current()->Selected(), later);
    later->GetComponent<Button>()->SetInteractable(true);
    Step();
    EXPECT_EQ(EventSystem::Current()->Selected(), later);
}

TEST_F(CuesTest, AnActivationEventTellsItsFirstValueAndThenOnlyChanges) {
    const auto events = Build(R"({"NotifiedEventsForInputModuleActivation": {}})")
                            ->GetComponent<NotifiedEventsForInputModuleActivation>();
    std::vector<bool> told;
    events->onModuleActiveStateChange.Add(&*events, [&told](bool active) { told.push_back(active); });
    Step(2);
    EXPECT_THAT(told, ::testing::ElementsAre(false));
    useGamepad();
    // A second press with the gamepad already active adds nothing to the list.
    useGamepad();
    EXPECT_THAT(told, ::testing::ElementsAre(false, true));
}

TEST_F(CuesTest, ACueUpdatesAtItsStartAndWhileDisabledOnlyWhenAllowed) {
    for (const bool whenDisabled : {true, false}) {
        // Doubled braces are literal ones for fmt; the single pair takes the bool, which prints as
        // true or false and so is valid JSON.
        const Ref<SceneObject> label = Build(fmt::format(R"({{"RectTransform": {{}}, "use": "widgets/text",
            "RichTextLocalizer": {{}}, "NotifiedInputTypeLocSwapper": {{"mouseOrTouchLoc": "playmat.hint.tap",
            "gamepadLoc": "playmat.hint.press", "updateWhenDisabled": {}}}}})",
                                                         whenDisabled));
        Step();
        const auto localizer = label->GetComponent<content::RichTextLocalizer>();
        EXPECT_EQ(localizer->LocKey(), "playmat.hint.tap") << "its first update comes with its start";
        label->GetComponent<NotifiedInputTypeLocSwapper>()->SetEnabled(false);
        useGamepad();
        EXPECT_EQ(localizer->LocKey(), whenDisabled ? "playmat.hint.press" : "playmat.hint.tap") << whenDisabled;
        // Returns to the mouse, so that the next round's label starts with the tap text again.
        useMouse();
    }
}

TEST_F(CuesTest, ACueWithoutANotifierFailsToStart) {
    // Removed at once and before the build, so the new component finds no notifier when it starts.
    DestroyImmediate(Scenes::FindComponents<InputModuleTypeNotifier>().front());
    Build(R"({"NotifiedEventsForInputModuleActivation": {}})");
    Step();
    EXPECT_EQ(Logged::Take("Could not find InputModuleTypeNotifier"), 1);
}

}  // namespace
}  // namespace kvr::playmat
