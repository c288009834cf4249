#pragma once

#include "engine/canvas/layout/layout_group.h"

namespace kvr::engine {

/// A row or a column. Children get their minimum sizes, then grow to their preferred ones, and the flexible ones
/// share what is left.
class LinearLayoutGroup : public LayoutGroup {
public:
    static void Describe(Type<LinearLayoutGroup>& type);

    void CalculateLayoutInputHorizontal() override { measureAxis(0); }
    void CalculateLayoutInputVertical() override { measureAxis(1); }
    void SetLayoutHorizontal() override { placeOnAxis(0); }
    void SetLayoutVertical() override { placeOnAxis(1); }
    void AddTo(Fingerprint& print) const override;
    bool ControlsChildSize(int axis) const override { return controls(axis); }

    float spacing = 0;
    /// When off, the children keep the size that their rectangles have.
    bool childControlWidth = true;
    bool childControlHeight = true;
    /// Makes every child flexible.
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

protected:
    explicit LinearLayoutGroup(int mainAxis) : mainAxis(mainAxis) {}

private:
    bool controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    LayoutSizes childSizes(const RectTransform& child, int axis) const;
    void measureAxis(int axis);
    void placeOnAxis(int axis);
    void placeAlong();
    void placeAcross(int axis);
    void placeInCell(RectTransform& child, int axis, float position, float size) const;

    int mainAxis;
    /// Of the children, along the axis measured last.
    std::vector<LayoutSizes> measured;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

}  // namespace kvr::engine
