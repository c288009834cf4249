#include "engine/canvas/layout/layout_group.h"

namespace kvr::engine {
namespace {

bool takesPart(const SceneObject& object) {
    for (int i = 1; i < object.ComponentCount(); ++i) {
        const CanvasElement* element = AsCanvasElement(object.ComponentAt(i));
        if (element && element->Enabled() && element->IgnoresLayout()) return false;
    }
    return object.ActiveSelf();
}

}  // namespace

void LayoutGroup::Describe(Type<LayoutGroup>& type) {
    type.Base<CanvasElement>()
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
}

void LayoutGroup::Measure(int axis) {
    if (axis == 1) return CalculateLayoutInputVertical();
    children.clear();
    for (int i = 0; i < transform().ChildCount(); ++i) {
        RectTransform* child = transform().Child(i).AsRect();
        if (child && takesPart(child->sceneObject())) children.emplace_back(child);
    }
    CalculateLayoutInputHorizontal();
}

void LayoutGroup::PlaceChildren(int axis) {
    axis == 0 ? SetLayoutHorizontal() : SetLayoutVertical();
}

float LayoutGroup::startOffset(int axis, float contentSize) const {
    const float spare = rectTransform().LocalRect().Size()[axis] - padding.Total()[axis] - contentSize;
    return (axis == 0 ? padding.left : padding.top) + spare * alignmentOn(axis);
}

void LayoutGroup::placeChild(RectTransform& child, int axis, float position, std::optional<float> size) {
    const Vector2 upperLeft{0, 1};
    Vector2 newSize = child.LocalRect().Size();
    if (child.AnchorMin() == child.AnchorMax()) newSize = child.SizeDelta();
    newSize[axis] = size.value_or(newSize[axis]);
    Vector2 place = child.AnchoredPosition();
    place[axis] = axis == 0 ? position + newSize.x * child.Pivot().x : -position - newSize.y * (1 - child.Pivot().y);
    child.SetPlacement(upperLeft, upperLeft, newSize, place);
}

}  // namespace kvr::engine
