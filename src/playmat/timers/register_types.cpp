/*
 * Registers the timer components, and teaches the command parser to turn the show and hide timer
 * messages into commands.
 */
#include "playmat/timers/register_types.h"

#include "engine/types/type_registry.h"
#include "match/roads/command_parser.h"
#include "playmat/timers/async_match_turn_observer.h"
#include "playmat/timers/turn_timers.h"

namespace kvr::playmat {

void RegisterTimerTypes() {
    engine::Types::Register<AnimateTimer, OnDemandAnimateTimer, TimerDemandDialogObserver, PlayerTimerController,
                            AnimateBool, AsyncMatchTurnObserver>();
    // The server's timer messages are commands of the parser, which hands over a copy of each message.
    match::CommandParser::RegisterMaker(engine::TypeOf<net::DisplayTimer>(), [](const core::KVREvent& message) {
        // The command keeps this copy by shared pointer, so it does not depend on the parser's
        // message still existing when its routine runs. The cast yields null if the copy is of
        // another type.
        return DisplayTimerCommand::FromMessage(
            std::dynamic_pointer_cast<net::DisplayTimer>(message.CloneWithNewSource()));
    });
    match::CommandParser::RegisterMaker(engine::TypeOf<net::HideTimer>(), [](const core::KVREvent& message) {
        return HideTimerCommand::FromMessage(std::dynamic_pointer_cast<net::HideTimer>(message.CloneWithNewSource()));
    });
}

}  // namespace kvr::playmat
