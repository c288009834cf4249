/*
 * Keeps reactions by event object and, on firing, joins those of all matching registrations into
 * one action.
 */
#include "rules/base/event_reactor.h"

#include "rules/base/chained_action.h"

namespace kvr::rules {

void EventReactor::When(const EventPtr& evt, ActionPtr response) {
    if (!evt) throw engine::ArgumentNullException("evt");
    responses.insert_or_assign(evt, {std::move(response), evt->NameHash});
}

void EventReactor::Remove(const ActionPtr& action) {
    // Collected first and erased afterwards, so that the loop does not change the map it walks.
    std::vector<EventPtr> removed;
    for (const auto& [evt, registration] : responses) {
        if (registration.response == action) removed.push_back(evt);
    }
    for (const EventPtr& evt : removed) responses.erase(evt);
}

ActionPtr EventReactor::FireEvent(const Event& evt) const {
    std::vector<ActionPtr> fired;
    for (const auto& [registered, registration] : responses) {
        if (registration.nameHash == evt.NameHash && registered->FiredBy(evt)) fired.push_back(registration.response);
    }
    if (fired.empty()) return MakeAction<NoopAction>(nullptr);
    // Read before the list is moved away; the return above ensures that there is a last reaction.
    const MatchPtr match = fired.back()->Match();
    return ActionDecorators::AsAction(std::move(fired), match);
}

}  // namespace kvr::rules
