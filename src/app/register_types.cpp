/*
 * Tells the engine's type registry which classes exist, by listing them as template arguments. One
 * function covers this library alone, and the other calls the same function of every lower library
 * before it ends with this one. A program therefore needs just one of the two calls, made before
 * scene data that names these classes is loaded.
 */
#include "app/register_types.h"

#include "app/accounts/platform_social_provider.h"
#include "app/analytics/analytics_manager.h"
#include "app/analytics/performance_metrics.h"
#include "app/audio/audio_ducking.h"
#include "app/audio/background_audio.h"
#include "app/audio/game_audio_resolver.h"
#include "app/audio/sound_players.h"
#include "app/audio/tamble_audio_controller.h"
#include "app/audio/track_triggers.h"
#include "app/audio/ui_pointer_sounds.h"
#include "app/broadcast/broadcast_content_provider.h"
#include "app/broadcast/bundle_manifest.h"
#include "app/broadcast/bundled_motd.h"
#include "app/broadcast/bundled_template_loader.h"
#include "app/cheats/ai_detail_logging_message.h"
#include "app/cheats/cheats.h"
#include "app/cheats/timelord.h"
#include "app/console/command_line.h"
#include "app/console/console_input_watcher.h"
#include "app/console/copy_logs_to_clipboard.h"
#include "app/console/log_views.h"
#include "app/console/toggle_parameter.h"
#include "app/diagnostics/screen_logger.h"
#include "app/diagnostics/text_diagnostic_display.h"
#include "app/expansion/boardgames_obb_behaviour.h"
#include "app/localization/change_locale.h"
#include "app/messages/hesk_motd.h"
#include "app/messages/motd_renderer.h"
#include "app/messages/show_system_message_behaviour.h"
#include "app/messages/system_messages.h"
#include "app/saves/save_meta_data_provider.h"
#include "app/scenes/change_scene.h"
#include "app/scenes/exit_application.h"
#include "app/scenes/scene_transition.h"
#include "app/screen/screen_set_up.h"
#include "app/screen/watch_for_screen_settings_change.h"
#include "app/screen/wux_platform_util.h"
#include "app/services/log_auto_open_with_config.h"
#include "app/services/version_number_text.h"
#include "app/startup/bootstrap.h"
#include "app/startup/game_init.h"
#include "app/startup/intro_loader.h"
#include "commands/register_types.h"
#include "content/register_types.h"
#include "core/register_types.h"
#include "data/register_types.h"
#include "engine/types/type_registry.h"
#include "input/register_types.h"
#include "net/register_types.h"
#include "ui/register_types.h"

namespace kvr::app {

// The list is kept by hand. A class that is removed or renamed stops the build here, but nothing
// in this function notices a new class that was left out, so add it together with its header
// above.
void RegisterTypes() {
    using engine::Types::Register;
    // The types are passed as template arguments, so each needs its declaration from an included
    // header. The split into several calls only groups them by subject.
    Register<GameInit, IntroLoader, Bootstrap, ChangeLocale, VersionNumberText, LogAutoOpenWithConfig>();
    Register<SceneChangeModel, SceneChangeEndorser, ExitApplicationEndorser, SceneTransitionManager>();
    Register<AnalyticsManager, PerformanceMetrics, PlatformSocialProvider, SaveMetaDataProvider>();
    Register<BroadcastContentProvider, BundleManifest, BundledTemplateLoader, MOTDPanel>();
    Register<TambleAudioController, AudioCategoryDuckingDictionary, GameAudioResolver, CacheAudio>();
    Register<AnimationPlaySound, AnimationPlaySoundByIndex, PlaySoundByName, LoopSound, WuxClickEventPlaySound>();
    Register<PlayAudioSound, PlayAudioSoundWithDelay, UIPointerSounds>();
    // No preprocessor condition surrounds any entry, platform helpers included, so the same list
    // has to compile on every platform and scene data can name the same classes on each.
    Register<WuxPlatformUtil, GameScreenOrientation, WatchForScreenSettingsChange, ConfigureMultiTouch>();
    Register<GLClearImmediate, RemoveOnPlatform, DestroyOnStartup, DebugLifeCycle>();
    Register<BackgroundAudio, PlayTrack, PlayTrackOnStart, StopChannelOnStart, PlayTrackOnBehaviourEvent>();
    Register<BoardgamesObbBehaviour>();
    Register<HeskMotd, GetMotd, Motd, NoMotdSet, SystemMessage, SystemMessageULB>();
    Register<ShowSystemMessageBehaviour, MOTDRenderer, BundledMOTDRenderer, BundledMOTDButton>();
    Register<FPSTracker, TextDiagnosticDisplay, ScreenLogger, RayCastTester>();
    Register<ConsoleInputWatcher, ConsoleBuffer, SubmitCheatButton, FilterInputWithRegex, SetFocus>();
    Register<LogToRichText, LogToText, CopyToClipboard, CopyLogsToClipboard, ClearConsole>();
    // The console, cheat and debugging classes are registered in every build as well,
    // `DestroyInRelease` among them. Dropping them for some builds would leave scenes that still
    // name them with classes the registry does not know.
    Register<ToggleParameterOnKeyPress, ToggleParameterOnTap, Timelord, DestroyInRelease>();
    Register<Cheats, AllCheatDefinitions, RunCheatFromInputFieldText, TimeScaleCheatRenderer, AIDetailLoggingMessage>();
}

// Starts with the core and works upwards, so a library's types are registered after those of the
// libraries called before it. Put a new library at its place in this order.
void RegisterFrameworkTypes() {
    core::RegisterTypes();
    data::RegisterTypes();
    commands::RegisterTypes();
    content::RegisterTypes();
    net::RegisterTypes();
    input::RegisterTypes();
    ui::RegisterTypes();
    // Without a qualifier this is the function above, in `kvr::app`; the other calls name their
    // own namespace.
    RegisterTypes();
}

}  // namespace kvr::app
