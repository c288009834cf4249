/*
 * Works in two calls: CanRunEvent stores the first action that fits the event, and execute uses up
 * that pick, doing nothing without one.
 */
#include "rules/reactions/run_one_per_event_action.h"

#include <algorithm>

namespace kvr::rules {

bool RunOnePerEventAction::CanRunEvent(const ContextPtr& eventContext) {
    runnableAction = nullptr;
    const auto runnable = std::ranges::find_if(actions, [&](const ActionPtr& action) {
        const auto* bound = dynamic_cast<const IEventFiredCommand*>(action.get());
        // An action not bound to an event fits every one, so those listed after it are not
        // reached.
        return !bound || bound->FiredBy(eventContext);
    });
    if (runnable == actions.end()) return false;
    runnableAction = *runnable;
    return true;
}

Steps RunOnePerEventAction::execute() {
    // Cleared before the yield, so a pick made while this action runs is kept.
    const ActionPtr picked = std::exchange(runnableAction, nullptr);
    if (!picked) co_return;
    co_yield picked;
    const auto* bound = dynamic_cast<const IEventFiredCommand*>(picked.get());
    if (!bound || bound->IsRepeatable()) co_return;
    // Once: the same action listed twice may still run for a later event.
    if (const auto ran = std::ranges::find(actions, picked); ran != actions.end()) actions.erase(ran);
}

}  // namespace kvr::rules
