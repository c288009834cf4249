#include "match/consumer/match_command_queue.h"

#include <algorithm>

#include "core/services/finder.h"
#include "engine/base/exceptions.h"

namespace kvr::match {

void MatchCommandQueue::Describe(engine::Type<MatchCommandQueue>& type) {
    type.Base<commands::CommandQueue>().Named("kvr.core.match.MatchCommandQueue");
}

engine::Ref<MatchCommandQueue> MatchCommandQueue::Find() {
    return core::Finder::FindOrThrow<MatchCommandQueue>();
}

void MatchCommandQueue::Register(IPauseCommandQueue& pauser) {
    const engine::Ref<IPauseCommandQueue> held(pauser);
    if (!held) throw engine::ArgumentException("A pauser of the match command queue must be a tracked object.");
    if (std::ranges::find(pausers, held) == pausers.end()) pausers.push_back(held);
}

void MatchCommandQueue::Unregister(IPauseCommandQueue& pauser) {
    std::erase(pausers, engine::Ref<IPauseCommandQueue>(pauser));
}

void MatchCommandQueue::RemoveWhere(const std::function<bool(const commands::CommandPtr&)>& keep) {
    std::erase_if(queue, [&](const commands::CommandPtr& command) { return !keep(command); });
}

bool MatchCommandQueue::getIsDequeuePaused() {
    std::erase_if(pausers, [](const engine::Ref<IPauseCommandQueue>& pauser) { return !pauser; });
    // A copy, because a pauser may unregister itself as it is asked.
    const std::vector<engine::Ref<IPauseCommandQueue>> asked = pausers;
    return std::ranges::any_of(
        asked, [](const engine::Ref<IPauseCommandQueue>& pauser) { return pauser && pauser->PauseDequeue(); });
}

}  // namespace kvr::match
