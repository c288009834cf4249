/*
 * Adjusts transforms to the space at hand: one component refits itself continually, the other
 * applies fixed values once, at creation.
 */
#include "companion/widgets/placement.h"

#include "engine/device/screen.h"
#include "engine/scene/rect_transform.h"

namespace kvr::companion {

using namespace engine;

void AspectRatioScaler::Describe(Type<AspectRatioScaler>& type) {
    type.Base<Component>();
}

void AspectRatioScaler::fit() {
    const Vector2 size = rectTransform().SizeDelta();
    // A zero side would be a divisor below.
    if (!IsActiveAndEnabled() || size.x == 0 || size.y == 0) return;
    const Ref<RectTransform> parent = transform().Parent().As<RectTransform>();
    const Vector2 parentSize = parent ? parent->LocalRect().Size() : Vector2(0);
    // The smaller ratio keeps both sides inside: 400 by 200 in a parent of 800 by 300 gives 2 and
    // 1.5, so the scale is 1.5.
    const Vector3 scale(std::min(parentSize.x / size.x, parentSize.y / size.y));
    // This runs every frame, so an unchanged scale is not written again.
    if (scale != transform().LocalScale()) transform().SetLocalScale(scale);
}

void PhoneSpecificTransformChanges::Describe(Type<PhoneSpecificTransformChanges>& type) {
    type.Base<Component>()
        .Field("position", &PhoneSpecificTransformChanges::position)
        .Field("scale", &PhoneSpecificTransformChanges::scale);
}

void PhoneSpecificTransformChanges::OnCreate() {
    if (!Screen::IsPhoneSized()) return;
    if (RectTransform* rect = transform().AsRect()) {
        rect->SetAnchoredPosition(Vector2(position));
    } else {
        transform().SetPosition(position);
    }
    transform().SetLocalScale(Vector3(scale));
}

}  // namespace kvr::companion
