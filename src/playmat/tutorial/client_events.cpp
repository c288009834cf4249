/*
 * Decides whether something the client did is what a tutorial trigger waits for.
 * ClientTrigger::Matches settles the wildcard and combined events itself, and passes the rest to
 * the concrete trigger's own test. Events that carry state checks must pass those as well.
 */
#include "playmat/tutorial/client_events.h"

#include <algorithm>

#include "net/json/message_marks.h"

namespace kvr::playmat {

using namespace engine;

void AnyClientEvent::Describe(Type<AnyClientEvent>& type) {
    type.Base<match::ClientEvent>();
}

void NeverClientEvent::Describe(Type<NeverClientEvent>& type) {
    type.Base<match::ClientEvent>();
}

void OrClientEvent::Describe(Type<OrClientEvent>& type) {
    type.Base<match::ClientEvent>().Field("subevents", &OrClientEvent::subevents);
}

void ConditionalState::Describe(Type<ConditionalState>& type) {
    type.Mark(net::TypeHintingAttribute{"name"});
}

void StateCheckEvent::Describe(Type<StateCheckEvent>& type) {
    type.Base<match::ClientEvent>().Field("stateChecks", &StateCheckEvent::StateChecks);
}

bool StateCheckEvent::Allowed() const {
    // A null check counts as failed, so one empty entry blocks the event.
    return std::ranges::all_of(StateChecks, [](const auto& check) { return check && check->Satisfied(); });
}

void PreDrawSelection::Describe(Type<PreDrawSelection>& type) {
    type.Base<match::ClientEvent>();
}

void CustomChoiceSelected::Describe(Type<CustomChoiceSelected>& type) {
    type.Base<match::ClientEvent>()
        .Field("key", &CustomChoiceSelected::Key)
        .Field("choice", &CustomChoiceSelected::Choice);
}

bool ClientTrigger::Matches(const std::shared_ptr<match::ClientEvent>& event) const {
    if (std::dynamic_pointer_cast<AnyClientEvent>(event)) return true;
    if (std::dynamic_pointer_cast<NeverClientEvent>(event)) return false;
    if (const auto any = std::dynamic_pointer_cast<OrClientEvent>(event)) {
        // Each sub-event goes through the whole of Matches, so nested or-events, wildcards and
        // state checks work inside it.
        return std::ranges::any_of(any->subevents, [this](const auto& sub) { return Matches(sub); });
    }
    // The trigger's own test comes first, so state checks are evaluated only for an event it
    // accepts. A null event fails every cast above and arrives here, so an override must cope with
    // it.
    if (!matches(event)) return false;
    const auto checked = std::dynamic_pointer_cast<StateCheckEvent>(event);
    return !checked || checked->Allowed();
}

bool PreDrawSelectionTrigger::matches(const std::shared_ptr<match::ClientEvent>& event) const {
    // Casting a null pointer gives null, so a missing event does not match.
    return std::dynamic_pointer_cast<PreDrawSelection>(event) != nullptr;
}

}  // namespace kvr::playmat
