/*
 * Guards an event's source against a second setting, and copies an event through its run-time type
 * description when only the base class is known.
 */
#include "core/events/kvr_event.h"

namespace kvr::core {

using namespace engine;

void KVREvent::Describe(Type<KVREvent>& type) {
    type.Named("Quillan.json.events.KVREvent");
}

void KVREvent::SetSource(EventSource value) {
    if (!source.IsNull()) throw InvalidOperationException("Source is already set!");
    source = std::move(value);
}

std::shared_ptr<KVREvent> KVREvent::CloneWithNewSource() const {
    const auto [original, type] = InstanceOf(*this);
    if (!type->create || !type->assign || !type->IsA(TypeOf<KVREvent>())) {
        throw NotSupportedException("The event " + type->fullName + " cannot be copied through its base class.");
    }
    const std::shared_ptr<void> copy = type->create();
    type->assign(copy.get(), original);
    // The cast finds the `KVREvent` part within the copy, while the pointer shares ownership of
    // the whole object.
    return withoutSource({copy, static_cast<KVREvent*>(type->CastTo(TypeOf<KVREvent>(), copy.get()))});
}

std::shared_ptr<KVREvent> KVREvent::withoutSource(std::shared_ptr<KVREvent> event) {
    // The copied source would make the base `SetSource` throw.
    event->source = {};
    return event;
}

}  // namespace kvr::core
