/*
 * Makes the playmat's types and message commands known to the engine and the match. One call lists
 * the cue, camera, cutscene, convo and scenario types in batches, then runs eight area functions,
 * and ends with the commands for messages. The type registrations run on every call, while the
 * commands sit behind a flag kept in engine-wide storage.
 */
#include "playmat/register_types.h"

#include "engine/base/global.h"
#include "engine/types/type_registry.h"
#include "match/commands/message_commands.h"
#include "playmat/ai/ai_messages.h"
#include "playmat/camera/camera_transition_effect_command.h"
#include "playmat/camera/environment_camera.h"
#include "playmat/cues/input_type_cues.h"
#include "playmat/cutscenes/convo.h"
#include "playmat/cutscenes/cutscene.h"
#include "playmat/cutscenes/cutscene_actions.h"
#include "playmat/cutscenes/scenario.h"
#include "playmat/exit/register_types.h"
#include "playmat/hints/register_types.h"
#include "playmat/hud/register_types.h"
#include "playmat/monitor/register_types.h"
#include "playmat/pointer/register_types.h"
#include "playmat/timers/register_types.h"
#include "playmat/tutorial/register_types.h"
#include "playmat/tutorial/tutorial_actions.h"
#include "playmat/views/register_types.h"

namespace kvr::playmat {

namespace {

/// The message commands are recorded once for each engine.
struct CommandsRecorded {
    bool done = false;
};

// Each line pairs a command with the message type it serves. A later call on the same engine
// returns before the first pair, so none is registered twice from here.
void registerMessageCommands() {
    // Bound by reference, since a copy would leave the engine's flag unset and let each call
    // register again.
    bool& done = engine::Global<CommandsRecorded>::Get().done;
    // The exchange sets the flag and hands back its old value: the first call reads false and goes
    // on, the next reads true and leaves. The flag is set before the registrations, so a call that
    // threw midway would not be repeated.
    if (std::exchange(done, true)) return;
    match::MessageCommands::Register<CameraTransitionEffectCommand, net::CameraTransitionEffect>();
    match::MessageCommands::Register<ShowCutSceneCommand, net::ShowCutScene>();
    match::MessageCommands::Register<ShowPopupCommand, net::ShowPopup>();
    match::MessageCommands::Register<AIInfoMessageCommand, net::AIInfoMessage>();
    match::MessageCommands::Register<AIDetailLoggingCommand, app::AIDetailLoggingMessage>();
}

}  // namespace

void RegisterTypes() {
    using engine::Types::Register;
    Register<InputModuleTypeNotifier, InputImageCue, NotifiedEventsForInputModuleActivation,
             NotifiedInputTypeLocSwapper, AnimSetOnInputModuleType, SetSelectedOnEnable, BreskSkipper>();
    Register<EnvironmentCameraPosition, TargetedCameraPosition, EnvironmentDraggable, CutTransition,
             PlatformCameraBoxAdjustment, EnvironmentCameraManager, CameraUpdateManager>();
    Register<CutSceneAction, CutScene, CutSceneSession, CutSceneManager, ShowCutSceneOnClick>();
    Register<CutSceneCameraAction, CutSceneCameraDrag, CutSceneSaveCameraAction, CutSceneLoadCameraAction,
             CutSceneEmitSignal, CutSceneWaitForSignal, CutScenePlayCutscene, EmitSignalWhenVisible>();
    Register<CutScenePlayAnimation, CutScenePlayFX, CutSceneSetHighlight, CutSceneSetHints, CutSceneSetHintsOnUnits,
             CutSceneUnitData, CutSceneRequireInteractionWithUnits>();
    Register<ConvoLine, ConvoSpeech, Convo, ConvoCharacter, ConvoRenderer, CutScenePlayConvo, CutSceneHideConvo,
             CutSceneConvoRequiresInput>();
    Register<ScenarioAction, ScenarioActionGroup, ScenarioCutScene, ScenarioTurn, ScenarioWhen, ScenarioWhenOnce,
             ScenarioRunOnePerEvent>();
    RegisterMonitorTypes();
    RegisterPointerTypes();
    RegisterHintTypes();
    RegisterHudTypes();
    RegisterExitTypes();
    RegisterViewTypes();
    RegisterTimerTypes();
    RegisterTutorialTypes();
    registerMessageCommands();
}

}  // namespace kvr::playmat
