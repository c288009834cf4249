/*
 * Runs the start-up as one routine: process settings and lookups first, then the texts, then the
 * services, then the first scene. Each stage relies on the one before, so `startUp` fixes the
 * order, while the virtual hooks let a product add to it. Required components are looked up with
 * `FindOrThrow`, so a missing one ends the routine before the first scene. The commands for the
 * first scene and the social platform run on their own through `CommandUtil::Execute`, and
 * `startUp` doesn't wait for them.
 */
#include "app/startup/game_init.h"

#include <boost/describe/enum_to_string.hpp>

#include "app/accounts/platform_social_provider.h"
#include "app/accounts/tamble_account_provider.h"
#include "app/analytics/analytics_manager.h"
#include "app/localization/init_localization.h"
#include "app/messages/motd_renderer.h"
#include "app/preferences/prefs.h"
#include "app/saves/save_meta_data_provider.h"
#include "app/scenes/change_scene.h"
#include "app/scenes/scene_names.h"
#include "app/services/appirater_handler.h"
#include "app/services/edition_services.h"
#include "app/startup/bootstrap.h"
#include "commands/runners/command_executor.h"
#include "commands/runners/command_util.h"
#include "content/localization/shipped_locale.h"
#include "core/events/event_dispatcher.h"
#include "core/logging/debug.h"
#include "core/platform/client_version.h"
#include "core/services/finder.h"
#include "engine/assets/resources.h"
#include "engine/device/screen.h"
#include "engine/launch_options.h"
#include "engine/scene/instantiate.h"
#include "net/account/account_provider.h"
#include "net/account/account_settings.h"
#include "net/json/type_scan.h"
#include "net/notifications/notifications.h"
#include "net/session/session_provider.h"

namespace kvr::app {

using namespace engine;
using content::Locale;
namespace Finder = core::Finder;

namespace {

void RegisterManagers() {
    // The managers are optional here: without them no dispatcher is added and the start-up goes
    // on.
    if (const auto managers = Finder::TryFind<core::GameManagers>()) {
        managers->sceneObject().AddComponent<core::EventDispatcher>();
    }
}

void showDiagnostics() {
    if (const auto display = Resources::Load<SceneObject>("diagnostics/DiagnosticsDisplay")) {
        Instantiate(display)->KeepAcrossScenes();
    }
}

/// A stored number that is no locale counts as none chosen.
Locale preferredLocale() {
    const Locale stored = Prefs::Get().SavedLocale.Get();
    // `enum_to_string` returns the null given as its default when no enumerator has the stored
    // number. `xx_XX` is an enumerator itself, so it needs a test of its own.
    const bool chosen = stored != Locale::xx_XX && boost::describe::enum_to_string(stored, nullptr);
    return chosen ? stored : content::ShippedLocaleOfDevice();
}

}  // namespace

void GameInit::Describe(Type<GameInit>& type) {
    type.Base<Component>()
        .Field("client", &GameInit::client)
        .Field("fallbackToSystemLanguage", &GameInit::fallbackToSystemLanguage);
}

bool GameInit::isBatchMode() {
    try {
        return LaunchOptions::Parse(Application::CommandLine()).batchMode;
    } catch (const ArgumentException&) {
        // Only a failed parse is answered with false; other exceptions pass through to the caller.
        return false;
    }
}

void GameInit::OnStart() {
    StartRoutine(startUp());
}

Routine GameInit::startUp() {
    prepareProcess();
    const Locale locale = fallbackToSystemLanguage ? preferredLocale() : InitLocalization::DEFAULT_LOCALE;
    // The locale is stored even when the device supplied it, so the next start finds it as the
    // chosen one and no longer asks the device. With `fallbackToSystemLanguage` off, the default
    // replaces an earlier choice.
    Prefs::Get().SavedLocale.Set(locale);
    const RoutineHandle texts = executor->Execute(std::make_shared<InitLocalization>(locale));
    // The command may already be done when `Execute` returns; then there is nothing to wait for.
    if (!texts->IsDone()) co_yield texts;
    // Without texts the start-up ends here: no services are added and no first scene is loaded.
    if (texts->Failed()) co_return;

    initAttributes();
    configureSharedPrefs();
    addServices();
    loadFirstScene();
}

void GameInit::prepareProcess() {
    core::Debug::EnableLoggingForAI(false);
    net::ReflectionTypeInitializer::Initialize();
    RegisterManagers();
    if (Prefs::Get().AllowDiagnostics.Get()) showDiagnostics();
    Screen::SetNeverSleep(true);
    Application::SetTargetFrameRate(getPreferredTargetFrameRate());

    // Kept in a member because `startUp` runs the loading of the texts on it right after this
    // method.
    executor = Finder::FindOrThrow<commands::CommandExecutor>();
    // The result is dropped on purpose: a missing session provider fails here, before the texts
    // are loaded, and not first in `addServices`.
    Finder::FindOrThrow<net::SessionProvider>();
    net::AnalyticsSingleton::setAnalytics(Finder::FindOrThrow<AnalyticsManager>());
    initClientVersion();
    core::ClientVersion::SetClient(client);
    initDeepLinking();
}

void GameInit::addServices() {
    const auto session = Finder::FindOrThrow<net::SessionProvider>();
    // The services are added to the session provider's object, so they live as long as it does.
    SceneObject& services = session->sceneObject();

    const auto accounts = services.AddComponent<net::AccountProvider>();
    accounts->SetSource(std::make_shared<net::HeskAccountSource>(accounts, session));
    accounts->SetFactory(std::make_shared<TambleAccountProvider>());
    // Beside the accounts it reads as it starts: the store of the settings that the game server keeps for the account.
    services.AddComponent<net::HeskServerSettingStorage>();
    // Not waited for, so a slow social platform doesn't hold up the first scene.
    commands::CommandUtil::Execute(initPlatformSocial());

    const auto notifications = services.AddComponent<net::Notifications>();
    Finder::FindOrThrow<INotificationsConnector>()->Connect(*notifications,
                                                            Prefs::Get().NotificationURL.Get().value_or(""), client);
    services.AddComponent<SceneChangeModel>();
    Finder::FindOrThrow<SaveMetaDataProvider>()->Init();
}

void GameInit::loadFirstScene() {
    const auto bootstrap = Bootstrap::Instance();
    // A bootstrap bound for the main menu takes the normal way below. For `Other`, the base
    // class's `Continue` does nothing, so the scene after that is up to a derived bootstrap.
    if (bootstrap && bootstrap->Destination != BootstrapDestination::MainMenu) return bootstrap->Continue();
    commands::CommandUtil::Execute(firstSceneCommand());
}

int GameInit::getPreferredTargetFrameRate() const {
    using enum RuntimePlatform;
    const RuntimePlatform platform = Application::Platform();
    return platform == MacEditor || platform == Mac || platform == Windows || platform == WindowsEditor ? 60 : -1;
}

Routine GameInit::start() {
    co_yield NextFrame;
}

Routine GameInit::initPlatformSocial() {
    if (Prefs::Get().DisablePlatformSocial.Get()) co_return;
    if (const auto social = Finder::TryFind<PlatformSocialProvider>()) co_yield social->Initialize();
}

Routine GameInit::firstSceneCommand() {
    // Hands back the base routine itself and adds no step of its own.
    return BaseFirstSceneCommand();
}

Routine GameInit::BaseFirstSceneCommand() {
    co_yield std::make_shared<ChangeScene>(SceneNames::Menus, true);
    // The menu is looked up only after the change of scene, since it belongs to "Menus" and the
    // lookup throws without it.
    co_yield Finder::FindOrThrow<IMainMenu>()->ShowMainMenu();
    co_yield std::make_shared<ShowMOTD>();
    // The texts must be registered before the event is counted, because the count may ask for the
    // prompt at once.
    AppiraterHandler::SetupAppiraterText({.header = "Rate the App",
                                          .body = "Enjoying Varnhold?  Please, take a moment to rate it.",
                                          .rateButton = "Rate the App",
                                          .remindButton = "Remind me Later",
                                          .rejectButton = "No Thanks"});
    AppiraterHandler::UpdateSignificantEventCount(Prefs::Get().SignificantEventCount);
    co_yield setAsInitialized();
}

Routine GameInit::setAsInitialized() {
    // The flag goes up a frame after the last step, and `IntroLoader` polls it to know when to
    // leave.
    co_yield NextFrame;
    initialized = true;
}

}  // namespace kvr::app
