#pragma once

#include <concepts>
#include <memory>

#include "engine/base/ref.h"
#include "engine/types/type.h"

namespace kvr::core {

/// The object that an event comes from, by identity. A tracked object is held weakly; any other must be shared, and
/// is kept alive so that no later object can take its place.
class EventSource {
public:
    EventSource() = default;
    EventSource(std::nullptr_t) {}
    EventSource(engine::AnyRef object) : tracked(std::move(object)) {}
    template <class T>
    EventSource(const engine::Ref<T>& object) : tracked(object) {}
    EventSource(const engine::Tracked* object) : tracked(object) {}
    EventSource(const engine::Tracked& object) : tracked(&object) {}
    template <class T>
        requires std::is_polymorphic_v<T>
    EventSource(const std::shared_ptr<T>& object) : tracked(dynamic_cast<const engine::Tracked*>(object.get())) {
        if (object && IsNull()) shared = {object, dynamic_cast<const void*>(object.get())};
    }

    bool IsNull() const { return tracked.InstanceID() == 0 && !shared; }
    /// Present, and not destroyed.
    bool Exists() const { return tracked || shared; }

    /// Absent unless the source is a live tracked object of that class.
    template <class T>
    engine::Ref<T> As() const {
        return dynamic_cast<T*>(tracked.GetTracked());
    }

    bool operator==(const EventSource&) const = default;
    std::size_t Hash() const { return std::hash<engine::AnyRef>()(tracked) ^ std::hash<const void*>()(shared.get()); }

private:
    engine::AnyRef tracked;
    std::shared_ptr<const void> shared;
};

/// The base of every framework event and of every decoded message. A class that others derive from names its own
/// base in `Describe`, which gives listeners their order.
class KVREvent {
public:
    static void Describe(engine::Type<KVREvent>& type);

    virtual ~KVREvent() = default;

    const EventSource& Source() const { return source; }
    /// Throws `InvalidOperationException` when the event has a source already.
    virtual void SetSource(EventSource value);

    /// A shallow copy of the run-time class, without a source. That class must be registered and default-constructible.
    std::shared_ptr<KVREvent> CloneWithNewSource() const;

    /// The same for an event of any class, provided that `E` is that very class.
    template <std::derived_from<KVREvent> E>
    static std::shared_ptr<KVREvent> CloneWithNewSource(const E& event) {
        if constexpr (std::copy_constructible<E>) {
            if (typeid(event) == typeid(E)) return withoutSource(std::make_shared<E>(event));
        }
        return static_cast<const KVREvent&>(event).CloneWithNewSource();
    }

protected:
    KVREvent() = default;

    EventSource source;

private:
    static std::shared_ptr<KVREvent> withoutSource(std::shared_ptr<KVREvent> event);
};

}  // namespace kvr::core

template <>
struct std::hash<kvr::core::EventSource> {
    std::size_t operator()(const kvr::core::EventSource& source) const { return source.Hash(); }
};
