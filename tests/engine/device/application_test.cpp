/*
 * Drives quitting, focus, pause, links, language and resolution through the static calls of
 * Application and Screen. The fixture's device supplies the profile and records the addresses
 * opened, while Step lets a frame pass and Restart shows what outlives a launch.
 */
#include "engine/device/application.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

using ::testing::ElementsAre;
using ApplicationTest = testing::EngineTest;

struct LifeRecorder : Component {
    void OnApplicationFocus(bool focused) override { heard.emplace_back(focused ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { heard.emplace_back(paused ? "pause" : "resume"); }
    // Writes without saving, so the value survives a restart just if the quit saves after the
    // components have been told.
    void OnApplicationQuit() override { Preferences::SetInt("written while quitting", 1); }

    std::vector<std::string> heard;
};

TEST_F(ApplicationTest, AHookKeepsTheAppRunningUntilItIsRemoved) {
    Subscription refusing = Application::AddWantsToQuitHook([] { return false; });
    // Stays subscribed throughout: one hook that agrees does not outvote one that refuses.
    const Subscription agreeing = Application::AddWantsToQuitHook([] { return true; });
    Application::Quit();
    EXPECT_FALSE(Application::IsQuitting());

    refusing.Reset();
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitting());
}

TEST_F(ApplicationTest, AQuitFromInsideTheHookOutlastsItsRefusal) {
    bool approved = false;
    const Subscription hook = Application::AddWantsToQuitHook([&] {
        // The first call finds false, stores true and quits again. That inner quit calls the hook
        // a second time, finds true and is approved; the false returned afterwards to the outer
        // quit must not undo it.
        if (std::exchange(approved, true)) return true;
        Application::Quit();
        return false;
    });
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitting());
}

TEST_F(ApplicationTest, ComponentsHearEachChangeOnceAndTheirLastWritesAreSaved) {
    const auto recorder = Add<LifeRecorder>();
    // The app starts focused and running, so the first round changes nothing and the third repeats
    // the second. Two rounds are heard, each with focus before pause.
    for (const bool away : {false, true, true, false}) {
        Application::NotifyFocus(!away);
        Application::NotifyPause(away);
    }
    EXPECT_THAT(recorder->heard, ElementsAre("blur", "pause", "focus", "resume"));

    Application::NotifyQuit();
    EXPECT_FALSE(Application::IsPlaying());
    Restart();
    EXPECT_TRUE(Preferences::HasKey("written while quitting"));
}

TEST_F(ApplicationTest, OnlyTextWithASchemeIsOpened) {
    // "./run:me" has a colon, but what stands before it is no valid scheme. The "$(x)" must arrive
    // unchanged, not expanded by a shell.
    for (const char* text : {"", "--manual", "/bin/sh", "./run:me", "https://a.invalid/?q=$(x)", "market://details"}) {
        Application::OpenAddress(text);
    }
    EXPECT_THAT(device->openedAddresses, ElementsAre("https://a.invalid/?q=$(x)", "market://details"));
}

TEST_F(ApplicationTest, TheLanguageFollowsTheLocale) {
    using enum SystemLanguage;
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"fr-CA", French}, {"de", German}, {"zh-TW", ChineseTraditional}, {"zh", Chinese}, {"fil-PH", Unknown}};
    for (const auto& [locale, language] : cases) {
        // The locale changes while the app runs, so Language must read the profile at each call
        // and not keep its first answer.
        device->profile.locale = locale;
        EXPECT_EQ(Application::Language(), language) << locale;
    }
}

TEST_F(ApplicationTest, ANewResolutionShowsAFrameLaterAndIsKeptForTheNextLaunch) {
    EXPECT_FALSE(Screen::ChosenMode());
    Screen::SetResolution(1920, 1080, true);
    // The old width holds until the next Step, so code within one frame sees a single size.
    EXPECT_EQ(Screen::Width(), 1280);
    Step();
    EXPECT_EQ(Screen::Size(), Vector2Int(1920, 1080));
    EXPECT_TRUE(Screen::IsFullScreen());
    EXPECT_EQ(Screen::ChosenMode(), (DisplayMode{{1920, 1080}, true}));
    // A size that no display has is not asked for, and not kept.
    Screen::SetResolution(0, 600, false);
    Step();
    EXPECT_EQ(Screen::ChosenMode(), (DisplayMode{{1920, 1080}, true}));
    Screen::SetResolution(1024, 768, false);
    Step();
    EXPECT_EQ(Screen::ChosenMode(), (DisplayMode{{1024, 768}, false}));
}

}  // namespace
}  // namespace kvr::engine
