#pragma once

#include "core/geometry/bounds_util.h"
#include "engine/picking/collider.h"
#include "engine/scene/rect_transform.h"

namespace kvr::ui {

/// Declares its object's rectangle as a flat box.
class RectTransformBounds : public core::BehaviourBounds {
public:
    /// All zero without a rectangle.
    static engine::Bounds CalculateBounds(const engine::Ref<engine::RectTransform>& rt);

    engine::Bounds Bounds() const override { return CalculateBounds(transform().AsRect()); }
};

/// Keeps the box collider of its object over that object's rectangle; the box keeps its depth.
class RectTransformBoxColliderSync : public engine::Component {
public:
    void OnCreate() override;
    void OnRectSizeChanged() override;

private:
    engine::Ref<engine::RectTransform> rt;
    engine::Ref<engine::BoxCollider> bc;
};

}  // namespace kvr::ui
