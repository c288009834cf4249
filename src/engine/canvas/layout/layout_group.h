#pragma once

#include <array>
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

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

protected:
    /// The children that take part, found before each measuring of widths.
    const std::vector<Ref<RectTransform>>& rectChildren() const { return children; }
    /// What the group asks for, padding included.
    void setSizes(int axis, const LayoutSizes& sizes) { totals.at(axis) = sizes; }
    float alignmentOn(int axis) const { return AlignmentOf(childAlignment)[axis]; }
    /// Where content of that size starts, within the padding and by the alignment.
    float startOffset(int axis, float contentSize) const;
    /// Without a size, the child keeps its own.
    static void placeChild(RectTransform& child, int axis, float position, std::optional<float> size = {});

private:
    std::vector<Ref<RectTransform>> children;
    std::array<LayoutSizes, 2> totals;
};

}  // namespace kvr::engine
