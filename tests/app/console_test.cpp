/*
 * Drives the developer tools through simulated keys, fingers and log records: the console, the log
 * views, the figures overlay, screen messages and the time scale keys. Most tests read the labels
 * below a named object and compare them with the expected lines. The fixture launches the app with
 * diagnostics allowed and adds an event system, which typing into the console's field relies on.
 * Views pick up records and input as frames pass, so steps between an action and its check are
 * part of each test. Tests that log errors on purpose take them out of the log again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

#include "app/cheats/cheat_archetype_translator.h"
#include "app/cheats/timelord.h"
#include "app/console/command_line.h"
#include "app/console/copy_logs_to_clipboard.h"
#include "app/console/log_views.h"
#include "app/diagnostics/screen_logger.h"
#include "app/preferences/prefs.h"
#include "engine/animation/animator.h"
#include "engine/assets/scenes.h"
#include "engine/time/time.h"
#include "input/clicks/click_dispatcher.h"
#include "input/gestures/multitouch_input_manager.h"
#include "net/errors/client_error_reporter.h"
#include "support/app/app_test.h"
#include "support/engine/input_driver.h"
#include "support/logged.h"

namespace kvr::app {
namespace {

using namespace engine;
using namespace ::testing;
using namespace kvr::testing;

using Texts = std::vector<std::string>;

// The path has to name an object that is present and active, since the result of the search is
// used directly.
Texts shownBelow(std::string_view path) {
    Texts texts;
    for (const auto& label : Scenes::Find(path)->GetComponentsInChildren<TextGraphic>()) texts.push_back(label->text);
    return texts;
}

/// The app as a developer launches it, with the shipped overlay and console.
class ConsoleTest : public AppTest {
public:
    void SetUp() override {
        Launch("AnalyticsEnabled = False\nAllowDiagnostics = True");
        Build(R"({"use": "templates/event_system"})");
        Step(2);
    }

    // A closed console is hidden and not destroyed. Find passes over the hidden panel, so a null
    // result means closed.
    static bool IsOpen() { return Scenes::Find("Console/Panel") != nullptr; }
    static InputFieldBase& Field() { return *Scenes::Find("Command")->GetComponent<InputFieldBase>(); }
    void Toggle() {
        user.Press(KeyCode::BackQuote);
        Step(2);
    }
    void Enter(const std::string& command) {
        user.Type(command);
        user.Press(KeyCode::Return);
    }
    void Touch(int fingers, TouchPhase phase) {
        // Fingers are numbered from 0 and stand 50 apart from x = 100, so a test can add one more
        // under the next number.
        for (int id = 0; id < fingers; ++id) user.Finger(id, phase, {100 + 50 * id, 50});
    }

    InputDriver user{*this};
};

TEST_F(ConsoleTest, TheKeyAndTheThirdFingerToggleIt) {
    EXPECT_FALSE(IsOpen());
    Toggle();
    EXPECT_TRUE(IsOpen());
    // Two fingers change nothing; the one with id 2 is the third and closes the console. Moving
    // and lifting the three must not toggle it once more.
    Touch(2, TouchPhase::Began);
    EXPECT_TRUE(IsOpen());
    user.Finger(2, TouchPhase::Began, {300, 50});
    Touch(3, TouchPhase::Moved);
    Touch(3, TouchPhase::Ended);
    EXPECT_FALSE(IsOpen());
}

TEST_F(ConsoleTest, CommandsAreFilteredRunAndRemembered) {
    Toggle();
    // The back quote is the key that toggles the console, so it is filtered out of the command, as
    // is the emoji. The accented letter stays, which leaves "gold é".
    Enter("go`ld \U0001F600é");
    EXPECT_THAT(shownBelow("Lines"), Contains("Log: Running cheat: gold é"));
    EXPECT_EQ(Field().Text(), "");
    for (int number = 2; number <= 40; ++number) Enter(std::to_string(number));

    user.Press(KeyCode::UpArrow);
    EXPECT_EQ(Field().Text(), "40");
    // Going down from the newest entry leads back to an empty field, so the count of presses below
    // starts afresh.
    user.Press(KeyCode::DownArrow);
    EXPECT_EQ(Field().Text(), "");
    // The first press shows 40 and the 31st shows 10. The two further presses change nothing, so
    // the history reaches back over 31 commands.
    for (int press = 0; press < 33; ++press) user.Press(KeyCode::UpArrow);
    EXPECT_EQ(Field().Text(), "10");
}

TEST_F(ConsoleTest, TheLogKeepsItsLatestLinesAndErrorsFromAnyThread) {
    // Joining the thread at once makes sure that its sixty records are written before the console
    // opens. Odd numbers are warnings and even ones errors.
    std::jthread([] {
        for (int number = 1; number <= 60; ++number) {
            Log::Write({.text = std::to_string(number), .type = number % 2 ? LogType::Warning : LogType::Error});
        }
    }).join();
    Toggle();
    const Texts lines = shownBelow("Lines");
    // Of the sixty records the view keeps the latest fifty, 11 to 60.
    ASSERT_EQ(lines.size(), 50U);
    EXPECT_EQ(lines.front(), "Warning: 11");
    EXPECT_EQ(lines.back(), "Error: 60");
    EXPECT_NEAR(Scenes::FindComponent<ScrollView>()->NormalizedPosition().y, 0, 0.001);

    Scenes::FindComponent<CopyLogsToClipboard>()->Copy();
    // The copy holds errors alone, and the latest ten of them: the even numbers from 42 to 60.
    EXPECT_EQ(device->clipboard, "42\n44\n46\n48\n50\n52\n54\n56\n58\n60\n");
    Logged::TakeAll();

    // The engine's stacks begin without a line break of their own.
    Log::Write({.text = "boom", .stack = "at f()", .type = LogType::Error});
    Step();
    EXPECT_EQ(shownBelow("Lines").back(), "Error: boom\nat f()");
    Logged::TakeAll();
}

TEST_F(ConsoleTest, AHiddenLogHoldsItsLatestThousandRecords) {
    const auto view = Scenes::Find("Console")->GetComponentInChildren<LogToRichText>(Inactive::Include);
    // The view must be found while the console is still closed, since the test is about records
    // that arrive when it is hidden.
    ASSERT_TRUE(view && !IsOpen());
    // A record of a type that is not shown costs the view a frame, which counts the records it held.
    view->SetLogLevels({LogType::Error});
    for (int number = 1; number <= 1100; ++number) Log::Write({.text = std::to_string(number)});
    Log::Write({.text = "last", .type = LogType::Error});
    Toggle();
    // Toggle has already stepped two frames, so the count begins there. With a thousand records
    // held, the error at the end appears after about as many frames; the bounds of 990 and 1050
    // tell this from a view that held the full 1101.
    int frames = 2;
    for (; frames < 1050 && shownBelow("Lines").empty(); ++frames) Step();
    EXPECT_GT(frames, 990);
    EXPECT_LT(frames, 1050) << "all 1101 would take longer";
    EXPECT_THAT(shownBelow("Lines"), ElementsAre("Error: last"));
    Logged::TakeAll();
}

using DebugLogTest = AppTest;

TEST_F(DebugLogTest, AnErrorOpensTheDebugLogWhereTheConfigurationAllows) {
    for (const bool disabled : {true, false}) {
        Restart();
        Launch(std::string("AnalyticsEnabled = False\nAllowDiagnostics = True\nDisableBugManager = ") +
               (disabled ? "True" : "False"));
        EXPECT_TRUE(Scenes::FindComponent<net::ClientErrorReporter>());
        // A warning must not open the log view under either setting.
        Log::Write({.text = "warned", .type = LogType::Warning});
        Step(2);
        EXPECT_FALSE(Scenes::Find("DebugLog/View"));
        // The view took the setting as it started: a later change is not followed.
        Prefs::Get().DisableBugManager.SetWithoutSave(!disabled);
        // The preference has just been turned to its opposite, so the result shows which value the
        // view goes by: the one from the launch.
        Log::Write({.text = "broken", .type = LogType::Error});
        Step(2);
        ASSERT_EQ(Scenes::Find("DebugLog/View") != nullptr, !disabled) << disabled;
        if (!disabled) EXPECT_THAT(shownBelow("DebugLines"), Contains("Error: broken"));
        Logged::TakeAll();
    }
}

TEST_F(ConsoleTest, ThePlainViewCutsLongEntries) {
    Build(R"({"name": "Plain", "RectTransform": {}, "LogDispatcher": {}, "LogToText": {"TextPrototype": "Line"},
              "children": [{"name": "Line", "Label": {}}]})");
    // The limit of 1000 covers text and stack together, without the type and the line break. Here
    // the text alone exceeds it and the stack is dropped; in the next record 900 of text leave
    // room for 100 of the 300 stack characters.
    Log::Write({.text = std::string(1500, 'm'), .stack = "stack"});
    Log::Write({.text = std::string(900, 'm'), .stack = std::string(300, 's')});
    Log::Write({.text = "short"});
    Step();
    EXPECT_THAT(
        shownBelow("Plain"),
        ElementsAre("Log: " + std::string(1000, 'm') + "... TRUNCATED",
                    "Log: " + std::string(900, 'm') + '\n' + std::string(100, 's') + "... TRUNCATED", "Log: short"));
}

TEST_F(ConsoleTest, AViewAllowedNoLinesStillShowsTheNewestOneAndKeepsItsPrototype) {
    // Limits of zero and below act like a limit of one line.
    for (const char* most : {"0", "-3"}) {
        const auto view = Build(std::string(R"({"name": "Plain", "RectTransform": {}, "LogDispatcher": {},
              "LogToText": {"TextPrototype": "Line", "MaxInstances": )") +
                                most + R"(}, "children": [{"name": "Line", "Label": {}}]})");
        Log::Write({.text = "first"});
        Step();
        // Logged after a step of its own, so that the first line is already on show and has to
        // give way.
        Log::Write({.text = "second"});
        Step();
        EXPECT_THAT(shownBelow("Plain"), ElementsAre("Log: second")) << most;
        // The two children are the prototype, which stays first and is not shown, and the one line
        // made from it.
        EXPECT_EQ(view->transform().ChildCount(), 2) << most;
        EXPECT_EQ(view->transform().Child(0).sceneObject().Name(), "Line") << most;
        // Both rounds use the name Plain, so the old view must be gone before the next search by
        // name.
        DestroyImmediate(view);
    }
}

TEST_F(ConsoleTest, OnlyABriefTapOfThreeFingersOrTheWholeChordFlipsTheFlag) {
    Add<input::InputManager>();
    Add<input::ClickDispatcher>();
    Add<input::MultitouchInputManager>();
    const auto animator = Build(R"({"use": "widgets/fader",
        "ToggleParameterOnTap": {"parameterName": "Visible"},
        "ToggleParameterOnKeyPress": {"ParameterName": "Visible", "KeyCombination": ["LeftAlt", "F1"]}})")
                              ->GetComponent<Animator>();
    Step(2);
    const auto afterTap = [&](int fingers, float seconds) {
        Touch(fingers, TouchPhase::Began);
        StepFor(seconds);
        Touch(fingers, TouchPhase::Ended);
        return animator->GetBool("Visible");
    };
    // Three fingers held for three seconds are no tap, and four fingers are too many however
    // brief. Only the last call flips the flag.
    EXPECT_FALSE(afterTap(3, 3));
    EXPECT_FALSE(afterTap(4, 0));
    EXPECT_TRUE(afterTap(3, 0));

    // F1 without Alt leaves the flag as the tap set it. With Alt held down the chord is complete
    // and turns the flag off again.
    user.Press(KeyCode::F1);
    EXPECT_TRUE(animator->GetBool("Visible"));
    user.KeyDown(KeyCode::LeftAlt);
    user.Press(KeyCode::F1);
    EXPECT_FALSE(animator->GetBool("Visible"));
}

TEST_F(ConsoleTest, TheOverlayShowsItsFiguresOnAltM) {
    // M without Alt must not bring up the overlay.
    user.Press(KeyCode::M);
    EXPECT_THAT(shownBelow("Figures"), IsEmpty());
    device->memory.max = 4096ULL << 20;
    user.KeyDown(KeyCode::RightAlt);
    user.Press(KeyCode::M);
    device->memory.free = 0;
    // Frame rates are counted over whole seconds, so 1.5 seconds give one complete count of 64
    // frames.
    StepFor(1.5F);
    EXPECT_THAT(shownBelow("Figures"),
                IsSupersetOf({"FPS: 64\n\tMin: 64\n\tMax: 64",
                              "Memory: 64MiB\n\tMin: 48MiB\n\tMax: 64MiB\n\tFree (Device): >= 1024MiB"}));
}

TEST_F(ConsoleTest, OnAPhoneAFourthFingerTogglesTheOverlayAndThreeDoNot) {
    device->profile.platform = RuntimePlatform::Android;
    // With no memory figures from the device, the overlay says so in place of the numbers.
    device->memory = {};
    Touch(3, TouchPhase::Began);
    Step();
    EXPECT_THAT(shownBelow("Figures"), IsEmpty());
    user.Finger(3, TouchPhase::Began, {300, 50});
    Step();
    EXPECT_THAT(shownBelow("Figures"), Contains("Memory: Not enabled on platform"));
    // All four fingers have to lift before they can count as a new touch, which then hides the
    // overlay.
    Touch(4, TouchPhase::Ended);
    Touch(4, TouchPhase::Began);
    Step();
    EXPECT_THAT(shownBelow("Figures"), IsEmpty());
}

TEST_F(ConsoleTest, TheFrameRateIsCountedOverEachRealSecondWhateverTheTimeScale) {
    user.KeyDown(KeyCode::LeftAlt);
    user.Press(KeyCode::M);
    StepFor(1);
    Time::SetScale(0.25F);
    // 32 frames of 1/32 second make one real second but only a quarter of a scaled one. A count by
    // scaled time would not come to 32.
    for (int frame = 0; frame < 32; ++frame) runningEngine->Step(1.0F / 32);
    Time::SetScale(1);
    // Half a second lets the finished count be shown and is too short to complete another, which
    // would replace the 32. The greatest value remains 64 from the first second.
    StepFor(0.5F);
    EXPECT_THAT(shownBelow("Figures"), Contains("FPS: 32\n\tMin: 32\n\tMax: 64"));
}

TEST_F(ConsoleTest, ScreenMessagesExpireOneByOne) {
    ScreenLogger::Log("same");
    StepFor(3);
    // The same text again is a message of its own with its own time. After three more seconds the
    // first, now six seconds old, has gone, while the second, three seconds old, remains.
    ScreenLogger::Log("same");
    EXPECT_THAT(shownBelow("screenLogger"), ElementsAre("same", "same", "Showing Screen Logger"));
    StepFor(3);
    EXPECT_THAT(shownBelow("screenLogger"), ElementsAre("same", "Showing Screen Logger"));
}

TEST_F(ConsoleTest, HotKeysChangeTheTimeScaleWhileHeld) {
    Build(R"({"Timelord": {}})");
    user.KeyDown(KeyCode::Tab);
    user.KeyDown(KeyCode::RightShift);
    EXPECT_EQ(Time::Scale(), 0.2F);
    // With both shifts held the speed-up wins over the slow-down. Releasing Tab restores the
    // normal scale although the shifts are still down.
    user.KeyDown(KeyCode::LeftShift);
    EXPECT_EQ(Time::Scale(), 7.5F);
    user.KeyUp(KeyCode::Tab);
    EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(ConsoleTest, ASlowDownIsSetOnlyWhileNoSpeedUpIsAndClearedAtAnyTime) {
    const auto lord = Build(R"({"Timelord": {}})")->GetComponent<Timelord>();
    lord->SetSpeedUpActive(true);
    // Ignored because the speed-up is on, and not remembered: after the speed-up ends, the
    // slow-down has to be set again.
    lord->SetSlowDownActive(true);
    EXPECT_FALSE(lord->SlowDownActive());
    lord->SetSpeedUpActive(false);
    lord->SetSlowDownActive(true);
    EXPECT_TRUE(lord->SlowDownActive());
    // The other way round is allowed, so a speed-up can be set during a slow-down. Clearing the
    // slow-down then works even while the speed-up is on.
    lord->SetSpeedUpActive(true);
    EXPECT_TRUE(lord->SpeedUpActive());
    lord->SetSlowDownActive(false);
    EXPECT_FALSE(lord->SlowDownActive());
}

TEST_F(ConsoleTest, AFaultyInputFilterFailsAtStart) {
    // The bracket in the pattern is never closed, so it is not a valid regular expression. The
    // failure shows in the log once the component starts in the step below.
    Build(R"({"InputField": {}, "FilterInputWithRegex": {"regexValidation": "[a"}})");
    Step();
    EXPECT_THAT(Logged::TakeAll(),
                Contains(::testing::Field(&LogEntry::type, AnyOf(LogType::Error, LogType::Exception))));
}

TEST(CheatArchetypeTranslatorTest, ChangesReachTheTableAndOnlyArchetypesEnter) {
    const auto table = std::make_shared<CheatArchetypeTranslator::Source>();
    CheatArchetypeTranslator translator(table);
    const auto id = core::ArchetypeID::New();
    const auto archetype = std::make_shared<content::ArchetypeComponent>(id, data::MutableAttributes());
    translator.Add(id, archetype);
    // A second entry under the same key is refused, and so is a null value. The table checked
    // below still holds the first archetype, so neither attempt altered it.
    EXPECT_THROW(translator.Add(id, archetype), ArgumentException);
    EXPECT_THROW(translator.Set(id, nullptr), InvalidCastException);
    EXPECT_EQ(table->at(id), archetype);
    EXPECT_EQ((*translator.Entries().begin()).second, archetype);
}

}  // namespace
}  // namespace kvr::app
