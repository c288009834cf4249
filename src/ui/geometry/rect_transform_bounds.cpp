/*
 * Turns an object's local rectangle into flat bounds, and copies it into a box collider on
 * creation and again whenever the rectangle changes size.
 */
#include "ui/geometry/rect_transform_bounds.h"

#include "core/scene/component_lookup.h"

namespace kvr::ui {

using namespace engine;

Bounds RectTransformBounds::CalculateBounds(const Ref<RectTransform>& rt) {
    if (!rt) return {};
    return engine::Bounds::FromCenterSize({rt->LocalRect().Center(), 0}, {rt->LocalRect().Size(), 0});
}

void RectTransformBoxColliderSync::OnCreate() {
    core::SceneObjectUtil::GetComponentOrThrow(this, rt);
    core::SceneObjectUtil::GetComponentOrThrow(this, bc);
    OnRectSizeChanged();
}

void RectTransformBoxColliderSync::OnRectSizeChanged() {
    if (!bc) return;
    // A rectangle's size can be negative, a collider's should not: a width of -30 gives a box 30
    // wide.
    bc->size = {glm::abs(rt->LocalRect().Size()), bc->size.z};
    bc->center = {rt->LocalRect().Center(), bc->center.z};
}

}  // namespace kvr::ui
