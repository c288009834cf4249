/*
 * Sends each axis to its horizontal or vertical method and turns distances from the upper left
 * corner into anchored positions.
 */
#include "engine/canvas/layout/layout_group.h"

namespace kvr::engine {

void LayoutGroup::Describe(Type<LayoutGroup>& type) {
    type.Base<CanvasElement>()
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
}

void LayoutGroup::Measure(int axis) {
    axis == 0 ? CalculateLayoutInputHorizontal() : CalculateLayoutInputVertical();
}

void LayoutGroup::PlaceChildren(int axis) {
    axis == 0 ? SetLayoutHorizontal() : SetLayoutVertical();
}

float LayoutGroup::startOffset(int axis, float contentSize, float ownSize) const {
    // Negative when the content is too long; centred content then sticks out on both sides.
    const float spare = ownSize - padding.Total()[axis] - contentSize;
    return (axis == 0 ? padding.left : padding.top) + spare * alignmentOn(axis);
}

void LayoutGroup::placeChild(RectTransform& child, int axis, float position, std::optional<float> size) {
    const Vector2 upperLeft{0, 1};
    Vector2 newSize = child.LocalRect().Size();
    // With the anchors together the size delta is the size itself; with stretched anchors it is
    // not, and the present rectangle is used.
    if (child.AnchorMin() == child.AnchorMax()) newSize = child.SizeDelta();
    newSize[axis] = size.value_or(newSize[axis]);
    Vector2 place = child.AnchoredPosition();
    // Anchored y runs upwards, hence the signs: 20 down, with height 50 and pivot 0.5, gives -45.
    place[axis] = axis == 0 ? position + newSize.x * child.Pivot().x : -position - newSize.y * (1 - child.Pivot().y);
    child.SetPlacement(upperLeft, upperLeft, newSize, place);
}

}  // namespace kvr::engine
