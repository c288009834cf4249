#include "match/register_types.h"

#include "engine/base/global.h"
#include "engine/types/type_registry.h"
#include "match/commands/message_commands.h"
#include "match/entities/entities_provider.h"
#include "match/sequence/sequence_commands.h"
#include "net/json/type_scan.h"

namespace kvr::match {

namespace {

/// The scan's listener is added once for each engine.
struct ScanHook {
    bool added = false;
};

void buildCommandTables() {
    if (!SequenceCommands::Initialized()) SequenceCommands::Initialize();
    if (!MessageCommands::Initialized()) MessageCommands::Initialize();
}

}  // namespace

void RegisterTypes() {
    using engine::Types::Register;
    Register<SequenceCommand, SerialSequence>();
    Register<EntitiesProvider, PlayerObject, PlayerPileObject, PlaymatObject, PlaymatPileObject>();
    ScanHook& hook = engine::Global<ScanHook>::Get();
    if (hook.added) return;
    hook.added = true;
    net::ReflectionTypeInitializer::Scanned().Add(nullptr, buildCommandTables);
}

}  // namespace kvr::match
