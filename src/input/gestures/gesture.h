#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/models/versioned_model.h"
#include "input/presses/press.h"

namespace kvr::input {

/// A fixed number of fingers on the screen, and the source of `GestureStartedEvent` and `GestureEndedEvent`.
/// A finger that was down already does not take the place of one that lifts. Every read brings it up to date first.
class Gesture final : public core::VersionedModel, public engine::Tracked {
public:
    using Positions = engine::OrderedMap<TouchPressPtr, engine::Vector2>;

    Gesture(int requiredFingers, std::function<void()> updateGesture)
        : RequiredFingers(requiredFingers), updateGesture(std::move(updateGesture)) {}

    /// Whether it has all its fingers.
    bool Active() const { return std::ssize(GetTouches()) == RequiredFingers; }
    /// In the order in which they joined.
    const std::vector<TouchPressPtr>& GetTouches() const;
    /// Throws `ArgumentException` for an index that it lacks.
    TouchPressPtr GetPress(int index) const;
    /// Where each touch was at the update before this one.
    const Positions& GetPreviousPositionLookup() const;
    std::uint64_t Version() override;

    const int RequiredFingers;

private:
    friend class MultitouchInputManager;

    void addTouch(const TouchPressPtr& touch);
    void removeTouch(const TouchPressPtr& touch);
    void updatePositions();

    std::function<void()> updateGesture;
    std::vector<TouchPressPtr> touches;
    Positions cachedPositions;
    Positions previousPositions;
};

class GestureEvent : public core::KVREvent {
public:
    static void Describe(engine::Type<GestureEvent>& type);

    explicit GestureEvent(engine::Ref<input::Gesture> gesture) : Gesture(std::move(gesture)) {}

    engine::Ref<input::Gesture> Gesture;
};

class GestureStartedEvent final : public GestureEvent {
public:
    using GestureEvent::GestureEvent;
};

class GestureEndedEvent final : public GestureEvent {
public:
    using GestureEvent::GestureEvent;
};

namespace GestureUtil {

/// Not a number for a gesture without touches.
engine::Vector2 GetCenterPoint(const Gesture& gesture);
/// The direction from one point to the other, from 0 to 360 degrees.
float GetAngle(engine::Vector2 from, engine::Vector2 to);

}  // namespace GestureUtil

}  // namespace kvr::input
