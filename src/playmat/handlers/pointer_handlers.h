#pragma once

#include "engine/maths/vector.h"
#include "engine/scene/component.h"

namespace kvr::playmat {

/// Has a first say in the presses that the pointer controller sees.
class IWuxInputHandler {
public:
    virtual ~IWuxInputHandler() = default;

    /// Handlers are asked from the lowest priority up.
    virtual int Priority() const = 0;
    /// The view, if any, is the piece under the new press; true when this handler took the press.
    virtual bool HandlePress(const engine::Ref<engine::Component>& view) = 0;
    /// The followed press has ended.
    virtual void HandleUp() = 0;
};

/// Takes the drags that the pointer controller offers: of a piece view, or of the scene object that a press hit.
/// Press positions are screen pixels.
class IWuxDragHandler {
public:
    virtual ~IWuxDragHandler() = default;

    /// Handlers are asked from the lowest priority up.
    virtual int Priority() const = 0;
    /// May this handler drag the piece of that view.
    virtual bool HandleDrag(const engine::Ref<engine::Component>& view) = 0;
    /// May this handler drag the scene object that the press hit.
    virtual bool HandleEnvironmentDrag(const engine::Ref<engine::Transform>& hitTransform) = 0;
    virtual void StartDrag(engine::Vector2 pressPos) = 0;
    virtual void OnDrag(engine::Vector2 pressPos) = 0;
    virtual void EndDrag() = 0;
};

/// Can hold back the hovering of pieces.
class IWuxHoverHandler {
public:
    virtual ~IWuxHoverHandler() = default;

    virtual bool BlocksHover() = 0;
};

/// Takes the frame's scroll amount; true when it was taken.
class IWuxScrollHandler {
public:
    virtual ~IWuxScrollHandler() = default;

    virtual bool HandleScroll(float scrollDelta) = 0;
};

}  // namespace kvr::playmat
