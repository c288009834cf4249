#include "playmat/exit/register_types.h"

#include "engine/base/global.h"
#include "engine/types/type_registry.h"
#include "match/commands/message_commands.h"
#include "playmat/exit/match_exit.h"
#include "playmat/exit/match_screen_commands.h"

namespace kvr::playmat {

namespace {

/// The command table takes each entry once for each engine.
struct ExitCommandsRecorded {
    bool done = false;
};

}  // namespace

void RegisterExitTypes() {
    engine::Types::Register<ResignDialogRenderer, PlaymatResignButton, HasResignedDialogRenderer, PlaymatBackButton,
                            NextGameProvider, PlaymatNextGameButton, PassAndPlayDialogRenderer, EnableOnLiveGames>();
    if (std::exchange(engine::Global<ExitCommandsRecorded>::Get().done, true)) return;
    // The online library's own command for the message gives way to this one, which also hints the next game.
    match::MessageCommands::Register<PBMTurnFinishedCommand, online::PBMTurnFinished>(true);
    match::MessageCommands::Register<ResignedFromGameCommand, net::ResignedFromGame>();
    match::MessageCommands::Register<PassToPlayerCommand, net::PassToPlayer>();
    match::MessageCommands::Register<IdleResignFromGameCommand, net::IdleResignFromGame>();
}

}  // namespace kvr::playmat
