#pragma once

#include "commands/failures/interruption.h"
#include "engine/base/event.h"
#include "engine/scene/component.h"

namespace kvr::ui {

/// Answers any number of inputs in a frame with one output at that frame's end, even if its object is switched off.
class EventAtEndOfFrameCircuit : public engine::Component {
public:
    static void Describe(engine::Type<EventAtEndOfFrameCircuit>& type);

    void Input_BeginEndOfFrameWait();

    engine::Event<> output_onEndOfFrame;

private:
    engine::Routine raiseAtEndOfFrame();

    /// Weak, because the command keeps this component's memory.
    std::weak_ptr<commands::InterruptableCommand> delayedInvoke;
};

}  // namespace kvr::ui
