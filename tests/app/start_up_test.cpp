/*
 * Launches the app under many conditions and checks what the start-up leaves behind: active scene,
 * frame rate, texts, stored preferences, logs and optional services. Most tests first write
 * configuration, scenes or text files and then launch, because the start-up reads them on its way.
 * Restart begins a new run within the same test, and files and stored preferences carry over from
 * one run to the next, which the tables and the launch-counting test rely on. BeginLaunch is used
 * where the start-up is expected to fail or be redirected, with HasLaunched telling whether it got
 * through. The last tests cover preferences per account and the clean-up that deletes the app's
 * folders and quits.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <fmt/core.h>

#include "app/accounts/platform_social_provider.h"
#include "app/diagnostics/text_diagnostic_display.h"
#include "app/localization/change_locale.h"
#include "app/localization/init_localization.h"
#include "app/preferences/prefs.h"
#include "app/services/cleanup_install.h"
#include "app/startup/bootstrap.h"
#include "app/startup/game_init.h"
#include "app/startup/intro_loader.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/platform/client_version.h"
#include "core/platform/player_prefs.h"
#include "core/services/finder.h"
#include "engine/animation/animator.h"
#include "engine/assets/scenes.h"
#include "engine/base/exceptions.h"
#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/files/files.h"
#include "engine/types/type_registry.h"
#include "net/account/account_provider.h"
#include "settings/server/server_setting_storage.h"
#include "support/app/app_test.h"
#include "support/logged.h"
#include "support/source_folder.h"

namespace kvr::app {
namespace {

using namespace engine;
using namespace ::testing;
using namespace kvr::testing;
using content::Locale;
using StartUpTest = AppTest;

TEST_F(StartUpTest, TheShippedConfigurationLaunchesWithoutWaitingForAnyThread) {
    // Uses the configuration from the source tree instead of a test's own, so a change to that
    // file can break this test.
    BeginLaunch(Files::ReadAll(SourceFolder() / "assets/game.cfg"));
    // The fixed number of frames is the point: a start-up that waited for a thread could take more
    // frames than this, depending on the machine.
    Step(8);

    EXPECT_TRUE(HasLaunched());
    EXPECT_EQ(Scenes::ActiveName(), "Menus");
    EXPECT_EQ(core::L::Localize("greeting"), "Hello");
    EXPECT_EQ(core::ClientVersion::Client(), "test");
    EXPECT_FALSE(Prefs::Get().AnalyticsEnabled.Get());
    EXPECT_TRUE(device->display.neverSleep);
}

TEST_F(StartUpTest, ADesktopRunsAtSixtyFramesAndEveryOtherPlatformAtTheEnginesRate) {
    using enum RuntimePlatform;
    // -1 stands for the engine's own rate. Linux is in that group although it can run on a
    // desktop.
    const std::pair<RuntimePlatform, int> rows[] = {{MacEditor, 60}, {Mac, 60},     {Windows, 60}, {WindowsEditor, 60},
                                                    {IPhone, -1},    {Android, -1}, {Linux, -1},   {Switch, -1}};
    for (const auto& [platform, framesPerSecond] : rows) {
        // The platform has to be set between Restart and Launch, as the frame rate is chosen
        // during the start-up.
        Restart();
        device->profile.platform = platform;
        Launch();
        EXPECT_EQ(Application::TargetFrameRate(), framesPerSecond) << static_cast<int>(platform);
    }
}

TEST_F(StartUpTest, TheDiagnosticsOverlayIsMadeOnceWhenAllowedAndOutlastsTheSceneChange) {
    for (const bool allowed : {false, true}) {
        Restart();
        Launch(std::string("AnalyticsEnabled = False\nAllowDiagnostics = ") + (allowed ? "True" : "False"));
        EXPECT_EQ(Scenes::ActiveName(), "Menus");
        // The overlay is made before Menus becomes active, so finding exactly one there shows both
        // that it survived the change and that it was not made twice.
        EXPECT_EQ(Scenes::FindComponents<TextDiagnosticDisplay>().size(), allowed ? 1U : 0U) << allowed;
    }
}

TEST_F(StartUpTest, ThePlatformsSocialServiceStartsBesideTheStartUpUnlessTheConfigurationDisablesIt) {
    // The managers of the first scene get a PlatformSocialProvider here, so the start-up has one
    // to initialize.
    WriteAsset("scenes/Main.json", R"({"children": [{"use": "templates/managers", "GameInit": {"client": "test"},
                                                      "StandInNotificationsConnector": {}, "PlatformSocialProvider": {}},
                                                     {"use": "templates/pools"}]})");
    for (const bool disabled : {false, true}) {
        Restart();
        Launch(std::string("AnalyticsEnabled = False\nDisablePlatformSocial = ") + (disabled ? "True" : "False"));
        // The provider exists in both runs; the setting only decides whether it gets initialized.
        EXPECT_EQ(core::Finder::FindOrThrow<PlatformSocialProvider>()->Initialized, !disabled) << disabled;
    }
}

TEST_F(StartUpTest, TheLocaleIsTheStoredOneOrElseTheDevices) {
    WritePackaged("Localization/de_DE.txt", "\xEF\xBB\xBFgreeting = Hallo");
    WritePackaged("Localization/it_IT.txt", "greeting = Ciao");
    // A stored -1 means that no locale was chosen, and 999 is no known locale, so in both cases
    // the device decides. The device's language is enough: "de-AT" gives de_DE. Japanese has no
    // match and ends in English, while a stored 11 wins over a German device.
    const struct {
        int stored;
        const char* deviceLocale;
        bool fallback;
        Locale expected;
        const char* greeting;
    } cases[] = {{-1, "de-AT", true, Locale::de_DE, "Hallo"},
                 {-1, "ja-JP", true, Locale::en_US, "Hello"},
                 {11, "de-DE", true, Locale::it_IT, "Ciao"},
                 {999, "de-DE", true, Locale::de_DE, "Hallo"},
                 // A scene that does not fall back takes English whatever was stored, and stores that.
                 {11, "it-IT", false, Locale::en_US, "Hello"}};
    for (const auto& each : cases) {
        device->profile.locale = each.deviceLocale;
        WriteAsset("scenes/Main.json", fmt::format(R"({{"children": [{{"use": "templates/managers",
            "GameInit": {{"client": "test", "fallbackToSystemLanguage": {}}}, "StandInNotificationsConnector": {{}}}},
            {{"use": "templates/pools"}}]}})",
                                                   each.fallback));
        Restart();
        // Written after Restart and before Launch, so the start-up of this run is the one that
        // reads it.
        core::KVRPlayerPrefs::SetInt("SavedLocale", each.stored);
        Launch();
        EXPECT_EQ(Prefs::Get().SavedLocale.Get(), each.expected) << each.stored;
        // The choice is written back even when it came from the device, so -1 or 999 is replaced
        // by a real locale.
        EXPECT_EQ(core::KVRPlayerPrefs::GetInt("SavedLocale"), static_cast<int>(each.expected)) << each.stored;
        EXPECT_EQ(core::L::Localize("greeting"), each.greeting);
    }
}

TEST_F(StartUpTest, TextsMissingFromThePackageComeFromTheAssetsAndEachPlaceThatFailsIsLogged) {
    // Without the packaged file, both lookups in the package miss and the loader moves on to the
    // assets.
    const auto packaged = folder.Path() / "package/assets/Localization/en_US.txt";
    std::filesystem::remove(packaged);
    // A folder searched before the app's own assets adds its texts to theirs, and its own win.
    WriteAsset("Localization/en_US.txt", "\xEF\xBB\xBFgreeting = Hi\nbutton.back = Go back");
    Launch();
    EXPECT_EQ(core::L::Localize("greeting"), "Hi");
    EXPECT_EQ(core::L::Localize("button.back"), "Go back");
    EXPECT_EQ(core::L::Localize("lobby.aiplayer"), "Computer") << "the app's own texts are there too";
    EXPECT_EQ(Logged::Take(packaged.string()), 2) << "the unpacked package and the package";
    // A missing file is an expected case on this path, so the misses must not be logged as errors.
    EXPECT_THAT(Logged::TakeAll(), Each(Field(&LogEntry::type, Ne(LogType::Error))));

    // A folder of the same name makes the path exist and yet be unreadable as a file, which is a
    // different failure from a missing one. The outcome has to be the same: two log entries, then
    // the assets.
    std::filesystem::create_directory(packaged);
    Restart();
    core::KVRPlayerPrefs::SetInt("SavedLocale", static_cast<int>(Locale::en_US));
    Launch();
    EXPECT_EQ(Logged::Take(packaged.string()), 2) << "the unpacked package and the package";
    EXPECT_EQ(core::L::Localize("greeting"), "Hi");
}

/// How often a file is opened while it is watched.
class OpenCount {
public:
    // The descriptor is non-blocking, so the read in Take returns at once when no events are left
    // instead of hanging the test.
    explicit OpenCount(const std::filesystem::path& file) : watcher(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // Closes are watched too, since the system merges an event with an unread one just like it.
        inotify_add_watch(watcher, file.c_str(), IN_OPEN | IN_CLOSE);
    }
    ~OpenCount() { close(watcher); }
    // Empties the queue while counting, so a later call counts only the opens since this one.
    int Take() const {
        // The buffer is read as inotify_event structures, so it needs their alignment.
        alignas(inotify_event) char events[4096];
        int count = 0;
        for (ssize_t read = 0; (read = ::read(watcher, events, sizeof events)) > 0;) {
            // One read can return several events of different sizes. Each is a fixed header
            // followed by `len` bytes of name, so the next one starts at the sum of both.
            for (ssize_t at = 0; at < read;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->mask & IN_OPEN) ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    int watcher;
};

TEST_F(StartUpTest, AnEmptyTextFileInTheUnpackedPackageIsFoundAndThePackageIsNotAskedAgain) {
    WritePackaged("Localization/en_US.txt", "");
    // Made after the file is written: a watch needs an existing file, and the opening done by the
    // write must not be counted.
    const OpenCount opened(folder.Path() / "package/assets/Localization/en_US.txt");
    Launch();
    // A second open would mean that the loader took the file for missing and asked the package as
    // well.
    EXPECT_EQ(opened.Take(), 1) << "the unpacked package alone";
    EXPECT_EQ(core::L::Localize("lobby.aiplayer"), "Computer") << "with no text yet, the assets give theirs";
    EXPECT_THAT(Logged::TakeAll(), Each(Field(&LogEntry::type, Ne(LogType::Error))));
}

TEST_F(StartUpTest, ALocaleThatNoSourceHoldsStartsWithoutTextsAndLogsOnlyThePackagesMisses) {
    core::KVRPlayerPrefs::SetInt("SavedLocale", static_cast<int>(Locale::nl_NL));
    Launch();
    // A key without a text is returned as it is.
    EXPECT_EQ(core::L::Localize("greeting"), "greeting");
    EXPECT_EQ(Logged::Take("Localization/nl_NL.txt"), 2) << "the unpacked package and the package";
    EXPECT_THAT(Logged::TakeAll(), Each(Field(&LogEntry::type, Ne(LogType::Error))));
}

TEST_F(StartUpTest, BatchModeIsAnOptionOfACommandLineThatParses) {
    // The last row holds the option but also one that the parser does not accept, so the whole
    // line counts as unparsed and batch mode stays off. One or two dashes both work, and an
    // explicit "=false" turns the option off.
    const struct {
        std::vector<std::string> commandLine;
        bool batchMode;
    } rows[] = {
        {{"nectra", "-batchmode"}, true},
        {{"nectra", "--scene", "Nectra", "--batchmode"}, true},
        {{"nectra"}, false},
        {{"nectra", "--batchmode=false"}, false},
        {{"nectra", "--size=1280", "-batchmode"}, false},
    };
    for (const auto& [commandLine, batchMode] : rows) {
        device->profile.commandLine = commandLine;
        // The command line is read from the device at each call, so the rows need no launch or
        // restart.
        EXPECT_EQ(GameInit::isBatchMode(), batchMode) << commandLine.back();
    }
}

/// A product's start-up that counts the runs of its own `start`.
class CountingInit final : public GameInit {
public:
    // Names GameInit as the base, so the engine can treat this type as a GameInit where the
    // start-up looks for one.
    static void Describe(Type<CountingInit>& type) { type.Base<GameInit>(); }

    // Calls the base version directly, past the counting override, so running it from the test
    // leaves `starts` alone.
    Routine RunStart() { return GameInit::start(); }

    int starts = 0;

private:
    // Would be reached if the start-up called the virtual hook, which is how the test notices such
    // a call.
    Routine start() override {
        ++starts;
        return GameInit::start();
    }
};

TEST_F(StartUpTest, TheStartHookIsTheProductsToRunAndTakesOneFrame) {
    WriteAsset("scenes/Main.json", R"({"children": [{"use": "templates/managers", "CountingInit": {"client": "test"},
                                                      "StandInNotificationsConnector": {}},
                                                     {"use": "templates/pools"}]})");
    // Has to come before Launch, since the first scene names the type in its JSON.
    engine::Types::Register<CountingInit>();
    Launch();
    const auto init = core::Finder::FindOrThrow<CountingInit>();
    EXPECT_EQ(init->starts, 0) << "the start-up does not run it";

    const RoutineHandle started = commands::CommandUtil::Execute(init->RunStart());
    // Execute has already run the routine up to its first wait, so one further frame is enough to
    // end it.
    EXPECT_FALSE(started->IsDone());
    Step();
    EXPECT_TRUE(started->IsDone());
    EXPECT_FALSE(started->Failed());
}

TEST_F(StartUpTest, TextLinesAreTrimmedAndTheLastOfAKeyCounts) {
    EXPECT_THAT(
        ParseLocalizationText(" Two.Lines = a\\nb \r\n\r\nsum=1\nnonsense\n=empty\nSUM = 1+1=2\nmarkup = a<br>b"),
        ElementsAre(Pair("two.lines", "a\nb"), Pair("sum", "1+1=2"), Pair("", "empty"), Pair("markup", "a<br>b")));
    // A line without "=" is skipped and logged, and the lines after it are still read.
    EXPECT_EQ(Logged::Take("Malformed loc entry: 'nonsense'"), 1);
}

TEST_F(StartUpTest, TextsLoadedInDebugModeShowTheirKeysUntilTheyAreLoadedOtherwise) {
    WritePackaged("Localization/en_US.txt", "greeting = Hello");
    Launch();
    for (const bool debugMode : {true, false}) {
        // The debug load comes first, so the second round shows that an ordinary load switches the
        // texts back on.
        ASSERT_TRUE(RunToEnd(std::make_shared<InitLocalization>(Locale::en_US, debugMode)));
        EXPECT_EQ(core::L::Localizer().Disabled(), debugMode);
        EXPECT_EQ(core::L::Localize("greeting"), debugMode ? "greeting" : "Hello");
    }
}

TEST_F(StartUpTest, AConfirmedLocaleIsStoredAndReloadsTheScene) {
    WritePackaged("Localization/fr_FR.txt", "greeting = Bonjour");
    Launch();
    const auto setting = Add<ChangeLocale>();
    // Neither 5 nor -1 is accepted. Each is logged, and confirming afterwards has nothing to
    // apply, so the scene is not reloaded and the component is still there ten frames later.
    setting->SetLocaleToConfirm(5);
    setting->SetLocaleToConfirm(-1);
    setting->ConfirmLocaleChange();
    Step(10);
    EXPECT_EQ(Logged::Take("locale that is not supported"), 2);
    ASSERT_TRUE(setting);

    setting->SetLocaleToConfirm(1);
    setting->ConfirmLocaleChange();
    // The reload destroys the component together with its scene, so the reference turning false is
    // the sign that it happened.
    ASSERT_TRUE(StepUntil([&] { return !setting; }));
    EXPECT_EQ(core::L::Localize("greeting"), "Bonjour");
    EXPECT_EQ(Prefs::Get().SavedLocale.Get(), Locale::fr_FR);
}

TEST_F(StartUpTest, ABootstrapStartsTheAppAndTakesThePlaceOfTheFirstScene) {
    BeginLaunch();
    // Puts the app in the state of a scene opened directly: Menus is loaded and the managers of
    // the first scene are gone, so the bootstrap has to bring the start-up about.
    Scenes::Load("Menus");
    DestroyImmediate(Scenes::Find("Managers"));
    const auto bootstrap = Build(R"({"Bootstrap": {"Destination": "Other"}})");
    Step(20);
    // The bootstrap has led back to Main.
    EXPECT_EQ(Scenes::ActiveName(), "Main");
    EXPECT_FALSE(HasLaunched());

    const auto late = Build(R"({"Bootstrap": {}})");
    Step();
    // Only one bootstrap may exist. The later one removes itself within a frame, and the first is
    // still the instance although the scene has changed since.
    EXPECT_FALSE(late);
    EXPECT_EQ(Bootstrap::Instance(), bootstrap->GetComponent<Bootstrap>());
}

TEST_F(StartUpTest, ABootstrapIntoAMatchFailsTheStartUpWhenThereIsNoMatchToStart) {
    BeginLaunch();
    Scenes::Load("Menus");
    DestroyImmediate(Scenes::Find("Managers"));
    // Going into a match needs something that can start one. None is present here, so the start-up
    // logs it and stops in Main instead of reaching Menus.
    Build(R"({"Bootstrap": {"Destination": "Playmat"}})");
    Step(20);
    EXPECT_EQ(Logged::Take("Could not find IDebugMatchStart"), 1);
    EXPECT_EQ(Scenes::ActiveName(), "Main");
    EXPECT_FALSE(HasLaunched());
}

/// An intro overlay, kept while "Main" loads behind it.
Ref<IntroLoader> buildIntro(EngineTest& test) {
    // The controller has just the two triggers, so a test can tell which animation was asked for
    // by reading them.
    const auto overlay = test.Build(R"({"IntroLoader": {}, "Animator": {"controller":
        {"type": "AnimatorController", "inputs": [["In", "Trigger"], ["Out", "Trigger"]]}}})");
    const auto intro = overlay->GetComponent<IntroLoader>();
    // The JSON gives the intro no references, so its animator and the object to remove at the end
    // are set by hand before the first frame.
    intro->anim = overlay->GetComponent<Animator>();
    intro->root = overlay;
    return intro;
}

TEST_F(StartUpTest, AnIntroLoadsMainAndPlaysOutOnceTheAppIsUpAndItsSplashIsOver) {
    for (const bool splashing : {false, true}) {
        Restart();
        // The intro loads Main by itself and not through Launch, so the configuration and the
        // app's types have to be in place beforehand.
        WritePackaged("game.cfg", "AnalyticsEnabled = False");
        RegisterAppTypes();
        const auto intro = buildIntro(*this);
        const auto played = [&](const char* trigger) { return intro->anim->GetBool(trigger); };
        Step();
        EXPECT_TRUE(played("In"));
        // From here on the overlay must not close before splashComplete, even when the app is
        // already up.
        if (splashing) intro->waitForSplash();

        ASSERT_TRUE(StepUntil([&] { return HasLaunched(); })) << splashing;
        EXPECT_EQ(Scenes::ActiveName(), "Menus");
        Step();
        // Closing takes two frames: one in which the intro notices the launch, and the next in
        // which it sets the trigger.
        EXPECT_FALSE(played("Out")) << "it reads that the app is up";
        Step();
        EXPECT_EQ(played("Out"), !splashing) << "the frame after";
        if (splashing) {
            // More frames change nothing while the splash lasts; only its end lets the overlay go,
            // one frame later.
            Step(3);
            EXPECT_FALSE(played("Out"));
            intro->splashComplete();
            Step();
            EXPECT_TRUE(played("Out"));
        }
        EXPECT_TRUE(Screen::Rotation().toPortrait) << "a desktop's window keeps its shape";

        ASSERT_TRUE(intro) << "the overlay stays until its closing animation ends";
        // Kept apart, since `intro` belongs to the object that is about to go and could not be
        // asked for its root afterwards.
        const auto overlay = intro->root;
        intro->transitionComplete();
        Step();
        EXPECT_FALSE(overlay);
    }
}

TEST_F(StartUpTest, AnEditionWithoutAMainMenuOrANotificationsConnectorFailsTheStartUp) {
    // The first row takes away the main menu, the second the notifications connector. Files
    // outlive Restart, so the altered Menus scene is still there in the second row, where the
    // start-up has to report the missing connector.
    const struct {
        const char* scene;
        const char* json;
        const char* missing;
    } rows[] = {
        {"scenes/Menus.json", R"({"children": [{"use": "templates/pools"}]})", "IMainMenu"},
        {"scenes/Main.json",
         R"({"children": [{"use": "templates/managers", "GameInit": {}}, {"use": "templates/pools"}]})",
         "INotificationsConnector"},
    };
    for (const auto& [scene, json, missing] : rows) {
        Restart();
        WriteAsset(scene, json);
        BeginLaunch();
        Step(20);
        EXPECT_EQ(Logged::Take(std::string("Could not find ") + missing), 1) << missing;
        EXPECT_FALSE(HasLaunched());
    }
}

TEST_F(StartUpTest, EveryThirdLaunchAsksForARating) {
    // The expected totals after launches one to four: the third shows the prompt and the fourth
    // adds none. The number of launches has to be stored across Restart for this to work.
    for (const int promptsSoFar : {0, 0, 1, 1}) {
        Restart();
        Launch();
        EXPECT_EQ(device->phone.ratingPromptsShown, promptsSoFar);
    }
    EXPECT_EQ(device->phone.ratingTexts.rejectButton, "No Thanks");
}

TEST_F(StartUpTest, AnAccountComesWithItsServerSettings) {
    Launch();
    const auto accounts = net::AccountProvider::Find();
    // The store of the account's settings on the server is there from the start; it reads them once signed in.
    const auto storage = settings::ServerSettingStorage::Find();
    ASSERT_TRUE(storage);
    // The storage exists before sign-in but refuses to be read, so code that runs earlier gets an
    // exception and not an empty result.
    EXPECT_THROW(storage->GetAll(), engine::InvalidOperationException);
    accounts->Initialize(
        {.Username = "ana", .AccountID = core::AccountID(std::string_view("00000000-0000-0000-0000-000000000009"))});
    EXPECT_NE(accounts->AccountSettingsData(), nullptr);
    EXPECT_TRUE(storage->GetAll().empty());
}

TEST_F(StartUpTest, AnAchievementIsReportedUntilTheServiceConfirmsIt) {
    const auto social = Add<PlatformSocialProvider>();
    // Unlocked before the service is initialized, and neither reported nor kept for later: only
    // "win" appears in the list below.
    social->UnlockAchievement("early");
    social->Reinitialize();
    // The first report fails, so the second unlock reports again and is confirmed. The third is
    // then left out, which makes two reports for three unlocks.
    for (const bool succeeds : {false, true, true}) {
        device->phone.achievementsSucceed = succeeds;
        social->UnlockAchievement("win");
        Step(2);
    }
    EXPECT_THAT(device->phone.achievements, ElementsAre(Pair("win", 100), Pair("win", 100)));
}

TEST_F(StartUpTest, WithoutAPackagedConfigurationTheLastCopyServes) {
    // A first launch with the file present is needed, as it stores the copy that the next run
    // falls back on.
    Launch("AnalyticsEnabled = False\nSettingNamespace = beta");
    Restart();
    std::filesystem::remove(Application::AssetsPath() / "game.cfg");

    Prefs::Get().RememberAutoLogin.Set(true);
    // The suffix "beta" comes from SettingNamespace in the removed file, so finding it in the key
    // proves that the copy was used.
    EXPECT_TRUE(core::KVRPlayerPrefs::HasKey("rememberLogin.beta"));
    EXPECT_EQ(Prefs::Get().GatewayPort.Get(), 39389);
    EXPECT_EQ(Logged::Take("Error received when attempting to get config"), 1);
}

TEST_F(StartUpTest, TheFirstAccountInheritsWhatWasStoredBeforeItSignedIn) {
    // Stored while no account has signed in yet, so the value belongs to nobody until the first
    // account claims it.
    Prefs::SetLastAccountInt("SelectedTray", 3);
    // "first" takes over the 3, "second" finds nothing left to inherit and gets the default of -1,
    // and "first" still has its own value when it comes back.
    for (const auto& [account, tray] : {std::pair{"first", 3}, {"second", -1}, {"first", 3}}) {
        core::KVRPlayerPrefs::SetString(Prefs::LastAccountKey, account);
        EXPECT_EQ(Prefs::GetLastAccountInt("SelectedTray", -1), tray) << account;
    }
}

TEST_F(StartUpTest, CleaningUpSparesTheFoldersOfOtherPrograms) {
    Launch();
    const auto neighbour = Application::PersistentDataPath().parent_path() / "other-program";
    // A guard for the machine running the test: unless the app's folders lie inside the test's
    // own, stop before anything is deleted.
    ASSERT_TRUE(neighbour.string().starts_with(folder.Path().string()));
    Files::CreateFolder(neighbour);

    commands::CommandUtil::Execute(std::make_shared<CleanupInstall>());
    // The folders are gone as soon as Execute returns, while the quit may take further frames.
    EXPECT_FALSE(exists(Application::PersistentDataPath()));
    EXPECT_FALSE(exists(Application::TemporaryCachePath()));
    EXPECT_TRUE(exists(neighbour));
    EXPECT_TRUE(StepUntil([] { return Application::IsQuitting(); }));
}

TEST_F(StartUpTest, CleaningUpGoesOnToTheQuitWhenThePreferencesCannotBeSaved) {
    Launch();
    // Gives the preferences something to save, so that the save is tried and can fail.
    core::KVRPlayerPrefs::SetInt("games", 3);
    const auto preferences = device->profile.folders.preferences;
    std::filesystem::remove_all(preferences);
    // A plain file in place of the folder keeps the preferences from being written below it. The
    // failure is logged once, and both deletions and the quit still follow.
    Files::WriteAtomically(preferences, "a file where the folder belongs");

    commands::CommandUtil::Execute(std::make_shared<CleanupInstall>());
    EXPECT_EQ(Logged::Take(preferences.string()), 1);
    EXPECT_FALSE(exists(Application::PersistentDataPath()));
    EXPECT_FALSE(exists(Application::TemporaryCachePath()));
    EXPECT_TRUE(StepUntil([] { return Application::IsQuitting(); }));
}

}  // namespace
}  // namespace kvr::app
