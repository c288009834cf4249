#pragma once

#include "core/events/event_handlers.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"

namespace kvr::core {

/// Delivers each event, inside the call, to those who listen to its source for its class or a base of it.
/// Most code reaches it through `EventExtensions`.
class EventDispatcher : public engine::Component {
public:
    static void Describe(engine::Type<EventDispatcher>& type);
    /// Absent while no dispatcher lives.
    static engine::Ref<EventDispatcher> Instance();

    /// Throws `ArgumentNullException` without a source.
    void AddListener(WeakDelegate listener, const EventSource& producer);
    void RemoveListener(const WeakDelegate& listener, const EventSource& source);
    void RemoveAllListeners(const EventSource& source);

    /// A `BubbleEvent` then climbs to the parents of its source.
    void DispatchEvent(KVREvent& event);
    /// Forgets the listeners and the sources that are gone.
    void Cleanup();

    void OnCreate() override;

private:
    engine::OrderedMap<EventSource, EventHandlers> listeners;
};

/// Any object as a source of events. Without a dispatcher, listeners and events are dropped.
///
///     EventExtensions::AddListener<Knocked>(door, this, &Porter::onKnocked);
///     EventExtensions::DispatchEvent(door, Knocked());
namespace EventExtensions {

/// `listener` is a tracked object and one of its member functions, or a plain function.
template <class E>
void AddListener(const EventSource& source, auto... listener) {
    const auto dispatcher = EventDispatcher::Instance();
    if (dispatcher && !source.IsNull()) dispatcher->AddListener(WeakDelegate::Of<E>(listener...), source);
}

template <class E>
void RemoveListener(const EventSource& source, auto... listener) {
    if (const auto dispatcher = EventDispatcher::Instance()) {
        dispatcher->RemoveListener(WeakDelegate::Of<E>(listener...), source);
    }
}

/// An event that has a source already stays as it is, and a copy is sent.
template <class E>
    requires std::derived_from<std::remove_reference_t<E>, KVREvent>
void DispatchEvent(const EventSource& source, E&& event) {
    const std::shared_ptr<KVREvent> copy = event.Source().IsNull() ? nullptr : KVREvent::CloneWithNewSource(event);
    KVREvent& sent = copy ? *copy : event;
    sent.SetSource(source);
    if (const auto dispatcher = EventDispatcher::Instance()) dispatcher->DispatchEvent(sent);
}

}  // namespace EventExtensions
}  // namespace kvr::core
