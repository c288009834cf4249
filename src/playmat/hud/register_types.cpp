/*
 * Registers the HUD's component types with the engine's type registry and ties message types and a
 * sequence name to the commands that handle them. The types are handed over on each call, while
 * the command tables are filled on the first call for an engine. The flag that tells the two cases
 * apart lives in the engine's globals and not in a static variable, so a second engine gets its
 * own entries.
 */
#include "playmat/hud/register_types.h"

#include "engine/base/global.h"
#include "engine/types/type_registry.h"
#include "match/commands/message_commands.h"
#include "match/sequence/sequence_commands.h"
#include "playmat/hud/effect_commands.h"
#include "playmat/hud/highlight_renderer.h"
#include "playmat/hud/hud_renderers.h"
#include "playmat/hud/prompt_renderer.h"

namespace kvr::playmat {

namespace {

/// The command tables take each entry once for each engine.
struct HudCommandsRecorded {
    bool done = false;
};

}  // namespace

void RegisterHudTypes() {
    engine::Types::Register<PromptRenderer, SetPrompt, StartTurnSequence, HighlightRenderer, AnimatorPileEmptyRenderer,
                            PileCountRenderer, PileEmptyRenderer, NameRenderer, SetObjectActiveController,
                            SetObjectActiveRenderer, SetActiveInRanked, DisplayInEndOfGame, ToggleColor,
                            ToggleIsOnAnimatorParameter, ChildColliderDisabler, AspectRatioAnimator,
                            RandomAnimatorSpeed, SetAnimatorBool, MatchUIIcon>();
    engine::Types::Register<FXFollow, RegisterFxAsHighlights, RegisterViewAsHighlight, AnimationParameter,
                            FXHighlightData, FXPlayHighlight>();
    // The exchange sets the flag and returns its old value in one step: the first call reads false
    // and goes on, a later one reads true and leaves the tables alone.
    if (std::exchange(engine::Global<HudCommandsRecorded>::Get().done, true)) return;
    match::MessageCommands::Register<ShowHighlightMessageCommand, match::ShowHighlightMessage>();
    match::MessageCommands::Register<SetObjectActiveCommand, match::SetObjectActive>();
    match::MessageCommands::Register<PlayFXUnitCommand, net::PlayFXUnit>();
    match::MessageCommands::Register<DespawnFXUnitCommand, match::DespawnFXUnit>();
    // Bound by a text key, where the commands above are bound by message type.
    match::SequenceCommands::Register<StartTurnSequence>({"StartTurn"});
}

}  // namespace kvr::playmat
