#include "match/consumer/match_command_queue.h"

#include <algorithm>

#include "core/services/finder.h"

namespace kvr::match {

void MatchCommandQueue::Describe(engine::Type<MatchCommandQueue>& type) {
    type.Base<commands::CommandQueue>().Named("kvr.core.match.MatchCommandQueue");
}

engine::Ref<MatchCommandQueue> MatchCommandQueue::Find() {
    return core::Finder::FindOrThrow<MatchCommandQueue>();
}

void MatchCommandQueue::Register(IPauseCommandQueue& pauser) {
    const engine::AnyRef end = endOf(pauser);
    if (std::ranges::find(pausers, end, &Held::end) == pausers.end()) pausers.push_back({end, &pauser});
}

void MatchCommandQueue::Unregister(IPauseCommandQueue& pauser) {
    std::erase_if(pausers, [end = endOf(pauser)](const Held& held) { return held.end == end; });
}

void MatchCommandQueue::RemoveWhere(const std::function<bool(const commands::CommandPtr&)>& keep) {
    std::erase_if(queue, [&](const commands::CommandPtr& command) { return !keep(command); });
}

bool MatchCommandQueue::getIsDequeuePaused() {
    std::erase_if(pausers, [](const Held& held) { return !held.end; });
    // A copy, because a pauser may unregister itself, or end, as it is asked.
    const std::vector<Held> asked = pausers;
    return std::ranges::any_of(asked, [](const Held& held) { return held.end && held.pauser->PauseDequeue(); });
}

engine::AnyRef MatchCommandQueue::endOf(const IPauseCommandQueue& pauser) {
    // An engine object ends when it is destroyed, before its memory goes, so its own identity comes first.
    if (const auto* tracked = dynamic_cast<const engine::Tracked*>(&pauser)) return tracked;
    return &pauser.lifetime;
}

}  // namespace kvr::match
