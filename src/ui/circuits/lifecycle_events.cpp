/*
 * Describes five components that each add one event field and no operation, since the callbacks
 * overridden in the header raise the events.
 */
#include "ui/circuits/lifecycle_events.h"

#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

void EventsOnCreate::Describe(Type<EventsOnCreate>& type) {
    // The name is a string of its own: renaming the member alone leaves the described name as it
    // was.
    type.Base<Component>().Field("OnCreateEvent", &EventsOnCreate::OnCreateEvent);
}

void EventsOnStart::Describe(Type<EventsOnStart>& type) {
    type.Base<Component>().Field("OnStartEvent", &EventsOnStart::OnStartEvent);
}

void EventsOnEnable::Describe(Type<EventsOnEnable>& type) {
    type.Base<Component>().Field("OnEnableEvent", &EventsOnEnable::OnEnableEvent);
}

void EventsOnDisable::Describe(Type<EventsOnDisable>& type) {
    type.Base<Component>().Field("OnDisableEvent", &EventsOnDisable::OnDisableEvent);
}

void EventsOnDestroy::Describe(Type<EventsOnDestroy>& type) {
    type.Base<Component>().Field("OnDestroyEvent", &EventsOnDestroy::OnDestroyEvent);
}

}  // namespace kvr::ui
