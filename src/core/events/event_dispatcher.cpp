/*
 * Keeps one set of handlers for each source and delivers an event to them within the call. A
 * bubbling event is then given the parent as its source and delivered again, until `climb` answers
 * false.
 */
#include "core/events/event_dispatcher.h"

#include "core/events/bubble_event.h"
#include "engine/base/global.h"
#include "engine/scene/transform.h"

namespace kvr::core {

using namespace engine;

namespace {

using Current = Global<Ref<EventDispatcher>>;

/// Moves a bubbling event up to its source's parent; false when it goes no further.
bool climb(KVREvent& event) {
    const auto* bubble = dynamic_cast<BubbleEvent*>(&event);
    // Looked at only between levels, so the remaining listeners of the current source still hear a
    // stopped event.
    if (!bubble || !bubble->IsBubbling) return false;
    const Ref<Transform> reached = event.Source().As<Transform>();
    if (!reached || !reached->Parent()) return false;
    event.SetSource(reached->Parent());
    return true;
}

}  // namespace

void EventDispatcher::Describe(Type<EventDispatcher>& type) {
    type.Base<Component>();
}

Ref<EventDispatcher> EventDispatcher::Instance() {
    const Ref<EventDispatcher>* current = Current::TryGet();
    return current ? *current : nullptr;
}

void EventDispatcher::AddListener(WeakDelegate listener, const EventSource& producer) {
    if (producer.IsNull()) throw ArgumentNullException("producer");
    listeners[producer].AddHandler(std::move(listener));
}

void EventDispatcher::RemoveListener(const WeakDelegate& listener, const EventSource& source) {
    EventHandlers* handlers = listeners.TryGet(source);
    if (!handlers) return;
    handlers->RemoveHandler(listener);
    // A source that is gone loses its entry even if listeners remain.
    if (handlers->IsEmpty() || !source.Exists()) listeners.erase(source);
}

void EventDispatcher::RemoveAllListeners(const EventSource& source) {
    // Erasing alone would not stop a delivery under way, which holds its own list; `Clear` marks
    // the entries so that it skips them.
    if (EventHandlers* handlers = listeners.TryGet(source)) handlers->Clear();
    listeners.erase(source);
}

void EventDispatcher::DispatchEvent(KVREvent& event) {
    do {
        if (const EventHandlers* handlers = listeners.TryGet(event.Source())) handlers->DispatchEvent(event);
    } while (climb(event));
}

void EventDispatcher::Cleanup() {
    // Collected first, so that the map is not changed while it is walked.
    std::vector<EventSource> keysToRemove;
    for (auto& [source, handlers] : listeners) {
        handlers.Cleanup();
        if (handlers.IsEmpty() || !source.Exists()) keysToRemove.push_back(source);
    }
    for (const EventSource& source : keysToRemove) listeners.erase(source);
}

void EventDispatcher::OnCreate() {
    // The dispatcher created last is the one that `Instance` returns.
    Current::Get() = this;
}

}  // namespace kvr::core
