#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/canvas/canvas_element.h"

namespace kvr::engine {

/// Places its object's active children. A subclass measures, then places, each axis in turn, and adds its own fields
/// in `AddTo`. Positions run right and down from the upper left corner.
class LayoutGroup : public CanvasElement {
public:
    static void Describe(Type<LayoutGroup>& type);

    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

    void AddTo(Fingerprint& print) const override { print.Add(padding, childAlignment); }
    LayoutRole Role() const final { return LayoutRole::StepsOnChildSizes; }
    void Measure(int axis) final;
    LayoutSizes Sizes(int axis) const final { return totals.at(axis); }
    /// Above a background image on the same object.
    int LayoutPriority() const final { return 1; }
    void PlaceChildren(int axis) final;
    /// Whether it gives its children their sizes along an axis, rather than keeping the ones they have.
    virtual bool ControlsChildSize(int /*axis*/) const { return true; }
    /// Before widths are measured, the tree that lays it out hands it the children that take part: its active
    /// rectangle children that no enabled element of theirs leaves out of layout, in order.
    void TakeChildren(std::span<RectTransform* const> found) { children.assign(found.begin(), found.end()); }

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

protected:
    /// The children that take part, as handed over before each measuring of widths.
    const std::vector<Ref<RectTransform>>& rectChildren() const { return children; }
    /// What the group asks for, padding included.
    void setSizes(int axis, const LayoutSizes& sizes) { totals.at(axis) = sizes; }
    float alignmentOn(int axis) const { return AlignmentOf(childAlignment)[axis]; }
    /// Where content of that size starts, within the padding and by the alignment.
    float startOffset(int axis, float contentSize) const {
        return startOffset(axis, contentSize, rectTransform().LocalRect().Size()[axis]);
    }
    /// The same in a rectangle of that length along the axis.
    float startOffset(int axis, float contentSize, float ownSize) const;
    /// Without a size, the child keeps its own.
    static void placeChild(RectTransform& child, int axis, float position, std::optional<float> size = {});

private:
    std::vector<Ref<RectTransform>> children;
    std::array<LayoutSizes, 2> totals;
};

}  // namespace kvr::engine
