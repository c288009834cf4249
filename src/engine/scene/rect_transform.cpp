/*
 * Keeps a rectangle in step with that of its parent. Anchors, pivot, `sizeDelta` and
 * `anchoredPosition` are what is set; the local position and `rect` are worked out from them in
 * `followParent`, which updates the children when `rect` changes and calls the resize handlers
 * when its size does. Setters that touch several fields write them all first and then follow the
 * parent once, so nobody sees a mixture.
 */
#include "engine/scene/rect_transform.h"

#include "engine/scene/world.h"

namespace kvr::engine {

void RectTransform::Describe(Type<RectTransform>& type) {
    using R = RectTransform;
    type.Base<Transform>()
        .Property("anchorMin", &R::AnchorMin, &R::SetAnchorMin)
        .Property("anchorMax", &R::AnchorMax, &R::SetAnchorMax)
        .Property("pivot", &R::Pivot, &R::SetPivot)
        .Property("anchoredPosition", &R::AnchoredPosition, &R::SetAnchoredPosition)
        .Property("sizeDelta", &R::SizeDelta, &R::SetSizeDelta)
        .Shortcut("offsetMin", &R::OffsetMin, &R::SetOffsetMin)
        .Shortcut("offsetMax", &R::OffsetMax, &R::SetOffsetMax)
        .Shortcut("anchor", &R::Pivot,
                  [](R& rect, Vector2 point) {
                      rect.anchorMin = rect.anchorMax = rect.pivot = point;
                      rect.followParent();
                  })
        .Shortcut(
            "inset", [](const R& rect) { return Vector4(rect.OffsetMin(), -rect.OffsetMax()); },
            [](R& rect, Vector4 inset) {
                rect.Stretch();
                // Insets count inwards as left, bottom, right, top. In a parent of 200 by 100,
                // (10, 20, 30, 40) gives the offsets (10, 20) and (-30, -40), hence a size of 160
                // by 40.
                rect.setOffsets({inset.x, inset.y}, {-inset.z, -inset.w});
            })
        .Shortcut(
            "across", [](const R& rect) { return Vector2(rect.OffsetMin().x, -rect.OffsetMax().x); },
            [](R& rect, Vector2 sides) {
                const Vector2 low = rect.OffsetMin();
                const Vector2 high = rect.OffsetMax();
                rect.anchorMin.x = 0;
                rect.anchorMax.x = 1;
                rect.setOffsets({sides.x, low.y}, {-sides.y, high.y});
            });
}

void RectTransform::Stretch() {
    anchorMin = Vector2(0);
    anchorMax = Vector2(1);
    setOffsets(Vector2(0), Vector2(0));
}

std::array<Vector3, 4> RectTransform::LocalCorners() const {
    return {{{rect.x, rect.y, 0}, {rect.x, rect.YMax(), 0}, {rect.XMax(), rect.YMax(), 0}, {rect.XMax(), rect.y, 0}}};
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    std::array<Vector3, 4> corners = LocalCorners();
    for (Vector3& corner : corners) corner = TransformPoint(corner);
    return corners;
}

void RectTransform::SetLocalPosition(Vector3 position) {
    // The inverse of the sum in `followParent`, so the next update from the parent arrives at this
    // same position.
    anchoredPosition = Vector2(position) - anchorPoint();
    Transform::SetLocalPosition(position);
}

void RectTransform::followParent() {
    Transform::SetLocalPosition({anchorPoint() + anchoredPosition, LocalPosition().z});
    // With a parent 400 wide, anchors at 0.25 and 0.75 and a `sizeDelta` of 20, the width is 400 *
    // 0.5 + 20 = 220; a pivot of 0.5 then puts the left edge at -110.
    const Vector2 size = parentRect().Size() * (anchorMax - anchorMin) + sizeDelta;
    const Rect old = std::exchange(rect, {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y});
    if (old == rect) return;
    World::Get().NotePoseChange();
    updateChildren();
    // A new pivot alone shifts `rect` without resizing it, which concerns the children but not the
    // resize handlers. Updating the children may also have ended this object's life.
    if (old.Size() == size || !IsAlive()) return;
    World& world = World::Get();
    // Read after the children are updated, so that only writes made during this object's own
    // handlers count.
    const std::uint64_t poses = world.PoseRevision();
    notifyComponents(&Component::OnRectSizeChanged);
    // Layout tells its own writes from what its handlers do.
    if (world.PoseRevision() != poses) world.NoteMoveByResizeHandler();
}

void RectTransform::SetPlacement(Vector2 newAnchorMin, Vector2 newAnchorMax, Vector2 newSizeDelta,
                                 Vector2 newAnchoredPosition) {
    bool changed = std::exchange(anchorMin, newAnchorMin) != newAnchorMin;
    // The exchange stands before `|| changed`, since the other order would skip the write once a
    // change was found.
    changed = std::exchange(anchorMax, newAnchorMax) != newAnchorMax || changed;
    changed = std::exchange(sizeDelta, newSizeDelta) != newSizeDelta || changed;
    changed = std::exchange(anchoredPosition, newAnchoredPosition) != newAnchoredPosition || changed;
    if (changed) followParent();
}

void RectTransform::set(Vector2& field, Vector2 value) {
    if (std::exchange(field, value) != value) followParent();
}

void RectTransform::setOffsets(Vector2 min, Vector2 max) {
    sizeDelta = max - min;
    // For offsets 10 and 110 with a pivot of 0.25, the size is 100 and the position 35;
    // `OffsetMin` gives back 35 - 25 = 10.
    anchoredPosition = min + sizeDelta * pivot;
    followParent();
}

Rect RectTransform::parentRect() const {
    Transform* above = parentTransform();
    const RectTransform* frame = above ? above->AsRect() : nullptr;
    // At the root or below a plain transform there is no rectangle to follow, and a default one
    // stands in.
    return frame ? frame->rect : Rect();
}

Vector2 RectTransform::anchorPoint() const {
    const Rect frame = parentRect();
    // In a parent that runs from -200 to 200, anchors at 0.25 and 0.75 lie at -100 and 100; a
    // pivot of 0 picks the first, 1 the second and 0.5 the middle, 0.
    return frame.Min() + frame.Size() * (anchorMin + (anchorMax - anchorMin) * pivot);
}

}  // namespace kvr::engine
