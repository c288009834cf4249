/*
 * Keeps two sets of names, the raised signals and the awaited ones, and ends a wait by checking
 * the first once a frame. Because raised names stay in the set, a wait started after its signal
 * ends without pausing.
 */
#include "commands/animation/animation_signal.h"

#include "commands/runners/command_util.h"

namespace kvr::commands {

using namespace engine;

void AnimationSignal::Describe(Type<AnimationSignal>& type) {
    type.Base<Component>()
        .Named("kvr.core.animation.AnimationSignal")
        .Operation("RaiseSignal", &AnimationSignal::RaiseSignal)
        .Operation("Reset", &AnimationSignal::Reset);
}

void AnimationSignal::Reset() {
    waiting.clear();
    signals.clear();
}

CommandPtr AnimationSignal::GetWaitForSignal(std::string signal) {
    return AsCommand(waitFor(std::move(signal)));
}

RoutineHandle AnimationSignal::WaitForSignal(std::string signal) {
    return CommandUtil::Execute(GetWaitForSignal(std::move(signal)));
}

Routine AnimationSignal::waitFor(std::string signal) {
    waiting.insert(signal);
    while (IsAlive() && !isRaised(signal)) co_yield NextFrame;
    waiting.erase(signal);
}

bool AnimationSignal::isRaised(const std::string& signal) const {
    // With only "Hit" raised, the empty name gives true and "Miss" false.
    return signal.empty() ? !signals.empty() : signals.contains(signal);
}

}  // namespace kvr::commands
