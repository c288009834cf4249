/*
 * Starts the wait afresh on each input, so that the latest one raises the event.
 */
#include "ui/circuits/end_of_frame_circuit.h"

#include "commands/runners/command_util.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

void EventAtEndOfFrameCircuit::Describe(Type<EventAtEndOfFrameCircuit>& type) {
    type.Base<Component>()
        .Field("output_onEndOfFrame", &EventAtEndOfFrameCircuit::output_onEndOfFrame)
        .Operation("Input_BeginEndOfFrameWait", &EventAtEndOfFrameCircuit::Input_BeginEndOfFrameWait);
}

void EventAtEndOfFrameCircuit::Input_BeginEndOfFrameWait() {
    // After three inputs in one frame, two waits have been interrupted here and the third raises.
    if (const auto pending = delayedInvoke.lock()) pending->Interrupt();
    const auto wait = std::make_shared<commands::InterruptableCommand>(raiseAtEndOfFrame());
    delayedInvoke = wait;
    commands::CommandUtil::Execute(wait);
}

Routine EventAtEndOfFrameCircuit::raiseAtEndOfFrame() {
    co_yield EndOfFrame;
    // The component can be destroyed during the wait, though its memory is still held.
    if (IsAlive()) output_onEndOfFrame.Raise();
}

}  // namespace kvr::ui
