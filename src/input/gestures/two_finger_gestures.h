#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/scene/component.h"
#include "input/gestures/gesture.h"

namespace kvr::input {

/// Takes the two-finger gesture as soon as the scene has a multitouch manager that has started.
class TwoFingerBehaviour : public engine::Component {
public:
    void OnStart() override { StartRoutine(awaitManager()); }

    /// Absent until then.
    std::shared_ptr<Gesture> TwoFingerGesture;

protected:
    struct Move {
        std::array<engine::Vector2, 2> before;
        std::array<engine::Vector2, 2> now;
    };

    /// Absent unless both fingers are down.
    std::optional<Move> lastMove() const;

private:
    engine::Routine awaitManager();
};

class PinchGesture final : public TwoFingerBehaviour {
public:
    /// How much the squared distance between the fingers shrank since the last frame, over the squared diagonal of
    /// the screen.
    float Delta() const;
};

class RotateGesture final : public TwoFingerBehaviour {
public:
    /// How many degrees the fingers turned clockwise since the last frame. It is not wrapped, and so may be off by 360.
    float Delta() const;
};

}  // namespace kvr::input
