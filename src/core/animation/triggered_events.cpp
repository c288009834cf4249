/*
 * Raises the event wired to a given name. The list is searched anew on each call, so entries
 * changed at run time count from the next call on.
 */
#include "core/animation/triggered_events.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/types/type.h"

namespace kvr::core {

using namespace engine;

void TriggeredEvents::StringToEvent::Describe(Type<StringToEvent>& type) {
    type.Field("EventName", &StringToEvent::EventName).Field("TriggeredEvent", &StringToEvent::TriggeredEvent);
}

void TriggeredEvents::Describe(Type<TriggeredEvents>& type) {
    type.Base<Component>()
        .Field("triggeredEvents", &TriggeredEvents::triggeredEvents)
        .Operation("FireEvents", &TriggeredEvents::FireEvents);
}

void TriggeredEvents::FireEvents(const std::string& triggerName) {
    // Counting first means a duplicate name throws before any event is raised. Past both checks
    // exactly one entry matches, so the result of the find can be dereferenced unchecked.
    const auto matches = std::ranges::count(triggeredEvents, triggerName, &StringToEvent::EventName);
    if (matches == 0) return Log::Warning("No events found for trigger name: " + triggerName);
    if (matches > 1) throw InvalidOperationException("More than one entry has the trigger name " + triggerName + ".");
    std::ranges::find(triggeredEvents, triggerName, &StringToEvent::EventName)->TriggeredEvent.Raise();
}

}  // namespace kvr::core
