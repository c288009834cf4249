#pragma once

#include <vector>

#include "engine/drawing/camera.h"
#include "engine/maths/vector.h"

namespace kvr::engine {

struct BaseEventData {
    /// Marks the event as dealt with, so that the input module does no more in this frame.
    void Use() { used = true; }

    bool used = false;
};

BOOST_DEFINE_ENUM_CLASS(MoveDirection, Left, Up, Right, Down, None)

/// The longer axis decides, and a tie goes to the vertical one.
MoveDirection DirectionOf(Vector2 move);
Vector2 VectorOfDirection(MoveDirection direction);

struct AxisEventData : BaseEventData {
    Vector2 moveVector{0};
    MoveDirection moveDir = MoveDirection::None;
};

struct RaycastResult {
    Ref<SceneObject> object;
    /// None for an overlay.
    Ref<Camera> camera;
};

BOOST_DEFINE_ENUM_CLASS(PointerButton, Left, Right, Middle)

/// One finger or mouse button, from frame to frame.
struct PointerEventData : BaseEventData {
    /// Fingers count from 0, and the mouse buttons from -1 down.
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    Vector2 position{0};
    Vector2 delta{0};
    Vector2 scrollDelta{0};
    Vector2 pressPosition{0};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<SceneObject> pointerEnter;
    /// The object that took the press, the one that took the press before, and the one that was hit.
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> lastPress;
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> pointerDrag;
    std::vector<Ref<SceneObject>> hovered;
    int clickCount = 0;
    float clickTime = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
};

}  // namespace kvr::engine
