#pragma once

#include "engine/base/ordered_map.h"
#include "rules/base/action.h"
#include "rules/base/event.h"

namespace kvr::rules {

/// The reactions of a match, by event object, in the order of their registration.
class EventReactor {
public:
    /// A second reaction for the same event object replaces the first.
    void When(const EventPtr& evt, ActionPtr response);
    /// Every registration whose reaction is that very action.
    void Remove(const ActionPtr& action);
    /// The reactions of every registration that the event fires, as one action; none gives a no-op of no match.
    ActionPtr FireEvent(const Event& evt) const;
    std::size_t Count() const { return responses.size(); }

private:
    struct Registration {
        ActionPtr response;
        /// The event's, kept here so that a firing passes over other names without reaching each event.
        std::size_t nameHash;
    };

    engine::OrderedMap<EventPtr, Registration> responses;
};

}  // namespace kvr::rules
