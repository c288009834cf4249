/*
 * Drives widgets built from JSON on a simulated device: a test describes the object tree, feeds it
 * pointer input or direct calls, steps frames, and then reads what the widget did. Results come
 * from event subscriptions, transforms and colours, or from the device's records of sounds, opened
 * addresses and shares. The fixture registers the widget types and builds an audio controller
 * first, because the JSON of the tests names both.
 */
#include "companion/shell/platform_prompts.h"
#include "companion/widgets/pointer_enter_exit_button.h"
#include "companion/widgets/register_types.h"
#include "companion/widgets/relays.h"
#include "companion/widgets/scroll_faders.h"
#include "companion/widgets/toggle_pointer_sounds.h"
#include "companion/widgets/twitter_plugin.h"
#include "engine/controls/toggle.h"
#include "engine/files/files.h"
#include "engine/scene/rect_transform.h"
#include "support/ui/ui_test.h"

namespace kvr::companion {
namespace {

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class Widgets : public kvr::testing::UiTest {
public:
    // Registration comes before any JSON that names a widget. The "each" entry is a template:
    // "tap" and "select" become items playing sounds/tap and sounds/select. "hum" loops the clip
    // sounds/chime, so the speakers report it as "chime".
    Widgets() {
        RegisterWidgetTypes();
        Build(R"({"AudioController": {"categories": [{"name": "SFX", "items": [
            {"each": ["tap", "select"], "name": "$item", "subItems": [["sounds/${item}"]]},
            {"name": "hum", "subItems": [["sounds/chime"]], "loop": true}]}]}})");
    }
};

TEST_F(Widgets, AFingerThatSlidesOntoTheButtonClicksItByLiftingThere) {
    BuildCanvas(R"([{"name": "Hold", "RectTransform": {}, "Image": {}, "Button": {}, "PointerEnterExitButton": {}}])");
    std::string log;
    const auto widget = At<PointerEnterExitButton>("Hold");
    const Subscription clicks = At<Button>("Hold")->onClick.Subscribe([&] { log += "click "; });
    const Subscription exits = widget->onPointerExit.Subscribe([&] { log += "exit "; });
    const Vector2 outside(10, 10);
    const Vector2 inside = CentreOf("Hold");
    // Slides a finger from outside, over the button, to end. beforeLifting runs while the finger
    // is still down, and the widget is enabled again afterwards because one case disables it.
    // Exchanging the log returns this slide's events and keeps them out of the next.
    const auto slide = [&](Vector2 end, auto beforeLifting) {
        user.Finger(0, TouchPhase::Began, outside);
        user.Finger(0, TouchPhase::Moved, inside);
        user.Finger(0, TouchPhase::Moved, end);
        Step(3);
        beforeLifting();
        user.Finger(0, TouchPhase::Ended, end);
        widget->SetEnabled(true);
        Step(3);
        return std::exchange(log, "");
    };
    EXPECT_EQ(slide(outside, [] {}), "exit ");
    // Lifting inside clicks first and then exits; the slide above left the button before the
    // finger was lifted, so it has no click.
    EXPECT_EQ(slide(inside, [] {}), "click exit ");
    // Moving the mouse away may itself log events, so the log is cleared before the drag. The drag
    // ends with the mouse still over the button, hence a click without an exit.
    user.MoveMouse(outside);
    Step(3);
    log.clear();
    user.Drag(outside, inside);
    EXPECT_EQ(std::exchange(log, ""), "click ");
    EXPECT_THAT(slide(inside, [&] { widget->SetEnabled(false); }), Not(HasSubstr("click")));
}

TEST(ConfirmOrCancel, TheLastAnswerStandsAndADismissIsANo) {
    // Each letter is one answer in turn: y and n resolve, d dismisses. In "yd" the dismissal
    // overwrites the yes and the result is false; in "dy" the dismissal does not close the prompt
    // to a later yes.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"y", true}, {"n", false}, {"d", false}, {"yd", false}, {"ny", true}, {"dy", true},
    };
    for (const auto& [answers, result] : cases) {
        ConfirmOrCancelPrompt prompt("title", "body", "yes", "no", {});
        for (const char answer : answers) {
            answer == 'd' ? prompt.Dismiss() : prompt.Resolve(answer == 'y');
        }
        EXPECT_TRUE(prompt.Resolved()) << answers;
        EXPECT_EQ(prompt.Result(), result) << answers;
    }
}

TEST_F(Widgets, ToggleSoundsFollowItsStateAndALoopEndsAsThePointerLeaves) {
    BuildCanvas(R"([{"name": "Switch", "RectTransform": {}, "Image": {}, "Toggle": {}, "TogglePointerSounds":
        {"withinSound": ["hum"], "downSound": {"Key": "tap", "playWhileOn": false}, "exitSound": ["select"]}}])");
    user.MoveMouse(CentreOf("Switch"));
    user.MouseDown(0);
    At<Toggle>("Switch")->SetIsOn(true);
    // The toggle is on by now and downSound has playWhileOn false, so this second press is silent
    // and "tap" appears once in the list below.
    user.MouseDown(1);
    StepFor(1);
    EXPECT_FALSE(device->speakers.sounds.at(0)->ended);
    user.MoveMouse({10, 10});
    Step();
    EXPECT_TRUE(device->speakers.sounds.at(0)->ended);
    EXPECT_THAT(device->speakers.Played(), ElementsAre("chime", "tap", "select"));
}

/// Hears what the framework's audio facade is asked to play.
struct HeardSounds final : app::IAudioUtilSource {
    app::PlayingSound Play(const std::string& sound, const app::SoundParent&) override {
        heard.push_back(sound);
        return nullptr;
    }
    app::PlayingSound Play(const std::string& sound, Vector3, const app::SoundParent& parent) override {
        // Drops the position and records through the overload above, so the test hears the sound
        // whichever overload is used.
        return Play(sound, parent);
    }
    std::shared_ptr<app::PlayAudioCommand> PlayCommand(const std::string&, const app::SoundParent&) override {
        return nullptr;
    }
    std::shared_ptr<app::PlayAudioCommand> PlayCommand(const std::string&, Vector3, const app::SoundParent&) override {
        return nullptr;
    }
    std::vector<std::string> heard;
};

TEST_F(Widgets, ToggleSoundsGoThroughTheFrameworksAudioFacade) {
    const auto source = std::make_shared<HeardSounds>();
    app::AudioUtil::SetSource(source);
    ASSERT_EQ(testing::Logged::Take("IAudioUtilSource is not null!"), 0);
    BuildCanvas(R"([{"name": "Switch", "RectTransform": {}, "Image": {}, "Toggle": {}, "TogglePointerSounds":
        {"downSound": ["tap"]}}])");
    user.MoveMouse(CentreOf("Switch"));
    user.MouseDown(0);
    Step();
    EXPECT_THAT(source->heard, ElementsAre("tap"));
}

TEST_F(Widgets, ASoundWiredToItsObjectPlaysWhileThatIsShown) {
    const auto object =
        Build(R"({"PlaySoundOnStart": {"soundClip": "hum", "onEnable": "PlaySound", "onDisable": "StopSound"}})");
    StepFor(1);
    EXPECT_FALSE(device->speakers.sounds.at(0)->ended);
    object->SetActive(false);
    Step();
    EXPECT_TRUE(device->speakers.sounds.at(0)->ended);
}

TEST_F(Widgets, EdgeImagesFadeNearTheirEndsAndOutAltogether) {
    BuildCanvas(R"([{"name": "View", "ScrollFaders": {"minImage": "Min", "maxImage": "Max"},
        "children": [{"name": "Min", "Image": {}}, {"name": "Max", "Image": {}}]}])");
    const auto faders = At<ScrollFaders>("View");
    // Each row holds the scroll position, then the expected alphas of the minimum and maximum
    // images. Alpha is the distance to that image's end divided by 0.1, kept within 0 to 1: at
    // 0.98 the maximum image gets 0.02 / 0.1 = 0.2, and at 1.2, beyond the end, it gets 0.
    for (const Vector3& row : {Vector3(0, 0, 1), {1.2F, 1, 0}, {0.98F, 1, 0.2F}, {0.05F, 0.5F, 1}}) {
        faders->OnValueChanged({row[0], 0});
        EXPECT_NEAR(faders->minImage->color.a, row[1], 1e-5) << row[0];
        EXPECT_NEAR(faders->maxImage->color.a, row[2], 1e-5) << row[0];
    }
    // The fade starts from the last row's alphas, 0.5 and 1. Sixteen steps take the minimum image
    // halfway, to 0.25, and sixteen more bring the maximum image to exactly 0.
    faders->TransitionOut();
    Step(16);
    EXPECT_NEAR(faders->minImage->color.a, 0.25F, 1e-5);
    Step(16);
    EXPECT_EQ(faders->maxImage->color.a, 0);
}

TEST_F(Widgets, TheScalerFitsItsParentAndPassesOverAnEmptyRectangle) {
    BuildCanvas(R"([{"name": "Frame", "RectTransform": {"sizeDelta": [400, 200]},
        "children": [{"name": "Art", "RectTransform": {}, "AspectRatioScaler": {}}]}])");
    RectTransform& art = ObjectAt("Art").rectTransform();
    // The smaller ratio of the two sides wins. For an Art of 100 by 100 that is min(400 / 100, 200
    // / 100) = 2, and in the narrowed frame min(50 / 100, 200 / 100) = 0.5.
    EXPECT_EQ(art.LocalScale(), Vector3(2));
    ObjectAt("Frame").rectTransform().SetSizeDelta({50, 200});
    Step();
    EXPECT_EQ(art.LocalScale(), Vector3(0.5F));
    // An empty rectangle gives no ratio to scale by, so the last scale stays.
    art.SetSizeDelta({0, 0});
    EXPECT_EQ(art.LocalScale(), Vector3(0.5F));
}

TEST_F(Widgets, OnlyAScreenOfAtMostSixAndAHalfInchesMovesAnObject) {
    // The diagonal is sqrt(1200 * 1200 + 500 * 500) = 1300 pixels: 6.5 inches at 200 dpi, which
    // still counts, and about 6.53 at 199, which does not. A dpi of 0 leaves the object unmoved.
    device->display.size = {1200, 500};
    for (const auto& [dpi, moved] : {std::pair(200.0F, true), {199, false}, {0, false}}) {
        device->display.dpi = dpi;
        const auto object = Build(R"({"PhoneSpecificTransformChanges": {"position": [1, 2, 3], "scale": 2}})");
        EXPECT_EQ(object->transform().TransformPoint({1, 0, 0}), moved ? Vector3(3, 2, 3) : Vector3(1, 0, 0)) << dpi;
    }
}

TEST_F(Widgets, AStartButtonToggledTwiceIsBackInItsFirstStateAndItsAnimatorFollows) {
    const auto object = Build(R"({"StartButtonAnimationController": {"animatorToggleParameter": "Lit"},
        "Animator": {"controller": {"type": "AnimatorController", "inputs": [["Lit"]],
                                    "layers": [{"states": [{"name": "Idle"}]}]}}})");
    const auto button = object->GetComponent<StartButtonAnimationController>();
    const auto animator = object->GetComponent<Animator>();
    std::vector<bool> states;
    for (int toggles = 0; toggles < 2; ++toggles) {
        button->Toggle();
        EXPECT_EQ(animator->GetBool("Lit"), button->toggleMode);
        states.push_back(button->toggleMode);
    }
    EXPECT_THAT(states, ElementsAre(true, false));
    // Given an argument, Toggle sets that state instead of flipping; a flip from the false reached
    // above would give true.
    button->Toggle(false);
    EXPECT_FALSE(button->toggleMode || animator->GetBool("Lit"));
}

// A downloaded bundle may carry a link, and the system's opener would run a local program for some addresses.
TEST_F(Widgets, ALinkOpensWebAddressesOnly) {
    const auto link = Add<GotoURL>();
    // Clicked before a URL is assigned, the link opens its initial address, the first of the two
    // expected at the end.
    link->OnClick();
    link->URL = "http://nectra.invalid/rules";
    link->OnClick();
    for (const char* refused : {"file:///bin/sh", "/usr/bin/xterm", "javascript:alert(1)", "nectra.invalid", ""}) {
        link->URL = refused;
        EXPECT_THROW(link->OnClick(), InvalidOperationException) << refused;
    }
    EXPECT_THAT(device->openedAddresses, ElementsAre("https://nectra.invalid", "http://nectra.invalid/rules"));
}

TEST_F(Widgets, ASharedScreenshotIsAFileOfAtMost1024PixelsAcross) {
    const auto plugin = Add<TwitterPlugin>();
    // The picture keeps its proportions: 1280 is cut to 1024, a factor of 0.8, and 720 * 0.8 =
    // 576. A narrower screen is not enlarged.
    for (const auto& [screen, shared] :
         {std::pair(Vector2Int(1280, 720), Vector2Int(1024, 576)), {{320, 200}, {320, 200}}}) {
        device->display.size = screen;
        plugin->ComposeTweetWithScreenshot("I won");
        Step();
        ASSERT_EQ(device->phone.shares.size(), 1U);
        const auto share = std::exchange(device->phone.shares, {}).front();
        EXPECT_EQ(share.text, "I won");
        EXPECT_EQ(Picture::Decode(Files::ReadAll(share.picture)).Size(), shared);
    }
}

}  // namespace
}  // namespace kvr::companion
