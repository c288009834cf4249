/*
 * Five components of one shape: each overrides a single callback of `Component` and raises its own
 * event straight from it, with no condition and no state.
 */
#pragma once

#include "engine/base/event.h"
#include "engine/scene/component.h"

namespace kvr::ui {

// Each lets scene data react to one moment in the life of its object.

class EventsOnCreate : public engine::Component {
public:
    static void Describe(engine::Type<EventsOnCreate>& type);
    void OnCreate() override { OnCreateEvent.Raise(); }

    engine::Event<> OnCreateEvent;
};

class EventsOnStart : public engine::Component {
public:
    static void Describe(engine::Type<EventsOnStart>& type);
    void OnStart() override { OnStartEvent.Raise(); }

    engine::Event<> OnStartEvent;
};

class EventsOnEnable : public engine::Component {
public:
    static void Describe(engine::Type<EventsOnEnable>& type);
    // Nothing records an earlier raise, so an object that is enabled twice raises this twice.
    void OnEnable() override { OnEnableEvent.Raise(); }

    engine::Event<> OnEnableEvent;
};

class EventsOnDisable : public engine::Component {
public:
    static void Describe(engine::Type<EventsOnDisable>& type);
    // The cause is not passed on: listeners learn that the callback ran, not why.
    void OnDisable() override { OnDisableEvent.Raise(); }

    engine::Event<> OnDisableEvent;
};

class EventsOnDestroy : public engine::Component {
public:
    static void Describe(engine::Type<EventsOnDestroy>& type);
    // The event is a member, so it still exists while this runs.
    void OnDestroy() override { OnDestroyEvent.Raise(); }

    engine::Event<> OnDestroyEvent;
};

}  // namespace kvr::ui
