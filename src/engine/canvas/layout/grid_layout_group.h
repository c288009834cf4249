#pragma once

#include "engine/canvas/layout/layout_group.h"

namespace kvr::engine {

/// `Flexible` takes as many columns as fit.
BOOST_DEFINE_ENUM_CLASS(GridConstraint, Flexible, FixedColumnCount, FixedRowCount)

/// Cells of one size, filled row by row.
class GridLayoutGroup : public LayoutGroup {
public:
    static void Describe(Type<GridLayoutGroup>& type);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { placeOnAxis(0); }
    void SetLayoutVertical() override { placeOnAxis(1); }
    void AddTo(Fingerprint& print) const override;

    Vector2 cellSize{100};
    Vector2 spacing{0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    /// A last row with fewer cells than the others stands centred below them, not flush with their start.
    bool centerShortRow = false;

private:
    int childCount() const { return static_cast<int>(rectChildren().size()); }
    /// Columns and rows, at the present width.
    Vector2Int cellCounts() const;
    float lengthOf(int cells, int axis) const;
    void placeOnAxis(int axis);
};

}  // namespace kvr::engine
