/*
 * Lets the source of a bubbling event be replaced as it climbs, where the base class accepts only
 * one.
 */
#include "core/events/bubble_event.h"

#include "engine/scene/transform.h"

namespace kvr::core {

void BubbleEvent::Describe(engine::Type<BubbleEvent>& type) {
    type.Base<KVREvent>();
}

void BubbleEvent::SetSource(EventSource value) {
    // A transform that was destroyed passes too.
    if (value.Exists() && !value.As<engine::Transform>()) {
        throw engine::ArgumentException("Source of BubbleEvent must be a transform.");
    }
    source = std::move(value);
}

}  // namespace kvr::core
