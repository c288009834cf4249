#pragma once

#include "engine/base/event.h"
#include "engine/picking/collider.h"
#include "engine/scene/component.h"

namespace kvr::playmat {

/// Raises its scene-wired `onMouseEvent` when the mouse, or the first finger, does its kind of thing on the collider
/// of its object.
class EventsForMouseOnCollider : public engine::Component, public engine::IColliderPointerHandler {
public:
    static void Describe(engine::Type<EventsForMouseOnCollider>& type);

    engine::Event<> onMouseEvent;
};

class EventsForMouseDownOnCollider final : public EventsForMouseOnCollider {
public:
    void OnColliderDown() override { onMouseEvent.Raise(); }
};

class EventsForMouseUpOnCollider final : public EventsForMouseOnCollider {
public:
    void OnColliderUp() override { onMouseEvent.Raise(); }
};

class EventsForMouseDragOnCollider final : public EventsForMouseOnCollider {
public:
    void OnColliderDrag() override { onMouseEvent.Raise(); }
};

class EventsForMouseEnterOnCollider final : public EventsForMouseOnCollider {
public:
    void OnColliderEnter() override { onMouseEvent.Raise(); }
};

class EventsForMouseExitOnCollider final : public EventsForMouseOnCollider {
public:
    void OnColliderExit() override { onMouseEvent.Raise(); }
};

}  // namespace kvr::playmat
