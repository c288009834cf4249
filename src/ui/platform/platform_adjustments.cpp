/*
 * Holds sets of layout, text and transform values that can be written onto an object in one go or
 * compared with a live component. Most kinds first fetch the component they belong to and leave
 * the object alone when it has none. Comparisons allow for rounding in measurements such as
 * spacing and position, but want flags, font sizes and layout padding to be equal. A value added
 * to a class has to be added to its description, its application and its comparison alike.
 */
#include "ui/platform/platform_adjustments.h"

#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

namespace {

// Gives the engine's function a second name. Inside the classes below, the plain name
// `Approximately` finds their own member first, which hides the engine's.
bool isClose(float a, float b) {
    return Approximately(a, b);
}

// `N` is deduced from both arguments, so vectors of different dimensions do not compile. One
// differing axis is enough for false: (1, 2) and (1, 3) fail at the second.
template <glm::length_t N>
bool isClose(VectorOf<N> a, VectorOf<N> b) {
    for (glm::length_t axis = 0; axis < N; ++axis) {
        if (!isClose(a[axis], b[axis])) return false;
    }
    return true;
}

}  // namespace

void PlatformDependentGridLayoutAdjustment::Describe(Type<PlatformDependentGridLayoutAdjustment>& type) {
    using Self = PlatformDependentGridLayoutAdjustment;
    type.Field("cellSize", &Self::cellSize).Field("spacing", &Self::spacing).Field("padding", &Self::padding);
}

void PlatformDependentGridLayoutAdjustment::ApplyAdjustment(SceneObject& target) const {
    const auto grid = target.GetComponent<GridLayoutGroup>();
    if (!grid) return;
    grid->cellSize = cellSize;
    grid->padding = padding;
    grid->spacing = spacing;
}

bool PlatformDependentGridLayoutAdjustment::Approximately(const GridLayoutGroup& grid) const {
    // The padding is compared with `==`, so unlike the two sizes it gets no tolerance beyond what
    // its own operator grants.
    return isClose(grid.cellSize, cellSize) && isClose(grid.spacing, spacing) && grid.padding == padding;
}

void PlatformDependentLayoutAdjustment::Describe(Type<PlatformDependentLayoutAdjustment>& type) {
    using Self = PlatformDependentLayoutAdjustment;
    type.Field("spacing", &Self::spacing).Field("padding", &Self::padding);
}

void PlatformDependentLayoutAdjustment::ApplyAdjustment(SceneObject& target) const {
    const auto group = target.GetComponent<LinearLayoutGroup>();
    // An object without a linear group is no error; the adjustment just has no effect.
    if (!group) return;
    group->padding = padding;
    group->spacing = spacing;
}

bool PlatformDependentLayoutAdjustment::Approximately(const LinearLayoutGroup& group) const {
    return group.padding == padding && isClose(group.spacing, spacing);
}

void PlatformDependentLayoutElementAdjustment::Describe(Type<PlatformDependentLayoutElementAdjustment>& type) {
    using Self = PlatformDependentLayoutElementAdjustment;
    type.Field("ignoreLayout", &Self::ignoreLayout)
        .Field("minWidth", &Self::minWidth)
        .Field("minHeight", &Self::minHeight)
        .Field("preferredWidth", &Self::preferredWidth)
        .Field("preferredHeight", &Self::preferredHeight)
        .Field("flexibleWidth", &Self::flexibleWidth)
        .Field("flexibleHeight", &Self::flexibleHeight);
}

void PlatformDependentLayoutElementAdjustment::ApplyAdjustment(SceneObject& target) const {
    const auto element = target.GetComponent<LayoutElement>();
    if (!element) return;
    // All seven values are written, with no way to leave one out. An adjustment meant to change
    // one width still replaces the other six, so those must hold the wanted values too.
    element->ignoreLayout = ignoreLayout;
    element->minWidth = minWidth;
    element->minHeight = minHeight;
    element->preferredWidth = preferredWidth;
    element->preferredHeight = preferredHeight;
    element->flexibleWidth = flexibleWidth;
    element->flexibleHeight = flexibleHeight;
}

bool PlatformDependentLayoutElementAdjustment::Approximately(const LayoutElement& element) const {
    // Covers the same seven values that `ApplyAdjustment` writes; one that differs makes the whole
    // comparison false.
    return element.ignoreLayout == ignoreLayout && isClose(element.minWidth, minWidth) &&
           isClose(element.minHeight, minHeight) && isClose(element.preferredWidth, preferredWidth) &&
           isClose(element.preferredHeight, preferredHeight) && isClose(element.flexibleWidth, flexibleWidth) &&
           isClose(element.flexibleHeight, flexibleHeight);
}

void PlatformDependentRectTransformAdjustment::Describe(Type<PlatformDependentRectTransformAdjustment>& type) {
    using Self = PlatformDependentRectTransformAdjustment;
    type.Field("position", &Self::position)
        .Field("sizeDelta", &Self::sizeDelta)
        .Field("anchorMin", &Self::anchorMin)
        .Field("anchorMax", &Self::anchorMax)
        .Field("pivot", &Self::pivot)
        .Field("localScale", &Self::localScale);
}

void PlatformDependentRectTransformAdjustment::ApplyAdjustment(SceneObject& target) const {
    RectTransform* rect = target.transform().AsRect();
    // Null when the object's transform is not a rectangle.
    if (!rect) return;
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetSizeDelta(sizeDelta);
    // Here `position` is the anchored position, whereas in `PlatformDependentTransformAdjustment`
    // it is the local one.
    rect->SetAnchoredPosition(position);
    rect->SetPivot(pivot);
    rect->SetLocalScale(localScale);
}

bool PlatformDependentRectTransformAdjustment::Approximately(const RectTransform& rect) const {
    // Reads back the six values that `ApplyAdjustment` sets, each with the tolerance applied per
    // axis.
    return isClose(rect.AnchoredPosition(), position) && isClose(rect.SizeDelta(), sizeDelta) &&
           isClose(rect.AnchorMin(), anchorMin) && isClose(rect.AnchorMax(), anchorMax) &&
           isClose(rect.Pivot(), pivot) && isClose(rect.LocalScale(), localScale);
}

void PlatformDependentTextAdjustment::Describe(Type<PlatformDependentTextAdjustment>& type) {
    using Self = PlatformDependentTextAdjustment;
    type.Field("fontSize", &Self::fontSize)
        .Field("bestFit", &Self::bestFit)
        .Field("minSize", &Self::minSize)
        .Field("maxSize", &Self::maxSize)
        .Field("alignment", &Self::alignment);
}

void PlatformDependentTextAdjustment::ApplyAdjustment(SceneObject& target) const {
    const auto label = target.GetComponent<Label>();
    if (!label) return;
    label->fontSize = fontSize;
    label->bestFit = bestFit;
    label->minSize = minSize;
    label->maxSize = maxSize;
    // The alignment is optional: when absent, the label keeps its own, while the four values above
    // are overwritten in any case.
    if (alignment) label->alignment = *alignment;
}

bool PlatformDependentTextAdjustment::Approximately(const Label& label) const {
    // An absent alignment matches any label, in step with `ApplyAdjustment`, which would not touch
    // it. Without one, a left-aligned and a centred label with the same four other values both
    // match.
    return label.fontSize == fontSize && label.bestFit == bestFit && label.minSize == minSize &&
           label.maxSize == maxSize && (!alignment || label.alignment == *alignment);
}

void PlatformDependentRichTextAdjustment::Describe(Type<PlatformDependentRichTextAdjustment>& type) {
    using Self = PlatformDependentRichTextAdjustment;
    type.Field("fontSize", &Self::fontSize)
        .Field("autoSize", &Self::autoSize)
        .Field("minSize", &Self::minSize)
        .Field("maxSize", &Self::maxSize)
        .Field("left", &Self::left)
        .Field("top", &Self::top)
        .Field("right", &Self::right)
        .Field("bottom", &Self::bottom);
}

void PlatformDependentRichTextAdjustment::ApplyAdjustment(SceneObject& target) const {
    const auto label = target.GetComponent<RichLabel>();
    if (!label) return;
    label->fontSize = fontSize;
    label->autoSize = autoSize;
    label->minSize = minSize;
    label->maxSize = maxSize;
    // The margin is replaced as a whole. Designated initializers must follow the order in which
    // the members are declared, which is why right comes before top here, unlike in the
    // description.
    label->margin = {.left = left, .right = right, .top = top, .bottom = bottom};
}

bool PlatformDependentRichTextAdjustment::Approximately(const RichLabel& label) const {
    // Packed into a vector to compare the four margins in one call. The order, left, top, right,
    // bottom, has to be the same as in the vector built below.
    const Vector4 shown(label.margin.left, label.margin.top, label.margin.right, label.margin.bottom);
    // The call needs its `engine::` because the plain name would find this member function, which
    // takes a label.
    return label.fontSize == fontSize && label.autoSize == autoSize && label.minSize == minSize &&
           label.maxSize == maxSize && engine::Approximately(shown, Vector4(left, top, right, bottom));
}

void PlatformDependentTransformAdjustment::Describe(Type<PlatformDependentTransformAdjustment>& type) {
    using Self = PlatformDependentTransformAdjustment;
    type.Field("position", &Self::position).Field("scale", &Self::scale);
}

void PlatformDependentTransformAdjustment::ApplyAdjustment(SceneObject& target) const {
    // Unlike a layout group or a label, the transform is there on any object, so nothing is
    // checked. Both values are relative to the parent, and the rotation stays as it was.
    target.transform().SetLocalPosition(position);
    target.transform().SetLocalScale(scale);
}

}  // namespace kvr::ui
