/*
 * Makes the match's types known to the engine and ties message classes to the commands that play
 * them. Type registration runs on each call, while the commands and the scan listener are guarded
 * by a flag held in the engine's globals. The command tables themselves are built later, from the
 * scan's callback.
 */
#include "match/register_types.h"

#include "engine/base/global.h"
#include "engine/types/type_registry.h"
#include "match/commands/client_actions.h"
#include "match/commands/message_commands.h"
#include "match/commands/sequence_effect_commands.h"
#include "match/consumer/register_types.h"
#include "match/entities/entities_provider.h"
#include "match/model/game_ended.h"
#include "match/model/match_exit.h"
#include "match/model/match_model.h"
#include "match/model/match_provider.h"
#include "match/online/register_types.h"
#include "match/pipeline/register_types.h"
#include "match/selection/register_types.h"
#include "match/sequence/sequence_commands.h"
#include "net/json/type_scan.h"

namespace kvr::match {

namespace {

/// The commands and the scan's listener are added once for each engine.
struct ScanHook {
    bool added = false;
};

// Each table is built only if it is not initialized yet, so running this again after another scan
// changes nothing.
void buildCommandTables() {
    if (!SequenceCommands::Initialized()) SequenceCommands::Initialize();
    if (!MessageCommands::Initialized()) MessageCommands::Initialize();
}

}  // namespace

void RegisterTypes() {
    using engine::Types::Register;
    Register<SequenceCommand, SerialSequence>();
    Register<EntitiesProvider, PlayerObject, PlayerPileObject, PlaymatObject, PlaymatPileObject>();
    Register<MatchModel, GameEnded, WuxOfflineMatchProvider>();
    Register<ShowHighlightMessage, SetObjectActive, ClientEvent, ClientEventResponse, InstallEventResponse,
             UninstallEventResponse, AttackEffect, ClearAttackEffect, SwapAttackerEffect, GenericTriggerEffect,
             DespawnFXUnit, HintIgnoreRotation>();
    RegisterConsumerTypes();
    RegisterPipelineTypes();
    RegisterSelectionTypes();
    RegisterOnlineTypes();
    // The flag lives in `Global` rather than in a plain static, which ties it to the engine and
    // not to the process.
    ScanHook& hook = engine::Global<ScanHook>::Get();
    if (hook.added) return;
    // Set before the work, so a call that re-enters while the steps below run returns at the check
    // above.
    hook.added = true;
    // Two message classes share the `Delay` command, each with an entry of its own.
    MessageCommands::Register<Delay, net::AIDelayEffect>();
    MessageCommands::Register<Delay, net::AnimationDelayEffect>();
    MessageCommands::Register<GameEffectMessageCommand, net::GameEffectMessage>();
    MessageCommands::Register<GameLogMessageCommand, net::GameLogMessage>();
    RegisterSelectionCommands();
    // Added after the commands above, so they are registered by the time the callback builds the
    // tables.
    net::ReflectionTypeInitializer::Scanned().Add(nullptr, buildCommandTables);
}

}  // namespace kvr::match
