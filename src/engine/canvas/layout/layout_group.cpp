#include "engine/canvas/layout/layout_group.h"

#include "engine/base/global.h"

namespace kvr::engine {
namespace {

struct Child {
    RectTransform* rect;
    const SceneObject* object;
};

/// The rectangle children of the group being measured.
struct ChildrenFound {
    std::vector<Child> children;
};

bool takesPart(const SceneObject& object) {
    for (int i = 1; i < object.ComponentCount(); ++i) {
        // Most classes never ignore layout and answer without reading the element, so that the class is asked
        // first: a long list of children new to the caches is not read twice over.
        const CanvasElement* element = AsCanvasElement(object.ComponentAt(i));
        if (element && element->IgnoresLayout() && element->Enabled()) return false;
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
    // The children's objects are found in a loop of their own, in which no read waits for another, before any is
    // asked whether it takes part: the objects of a long list new to the caches arrive side by side.
    std::vector<Child>& found = Global<ChildrenFound>::Get().children;
    found.clear();
    for (int i = 0; i < transform().ChildCount(); ++i) {
        if (RectTransform* child = transform().Child(i).AsRect()) found.push_back({child, &child->sceneObject()});
    }
    children.clear();
    for (const auto& [rect, object] : found) {
        if (takesPart(*object)) children.emplace_back(rect);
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
