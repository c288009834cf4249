/*
 * Lays children out in equal cells, row by row, whatever sizes they ask for themselves. Measuring
 * the height and placing both rely on `cellCounts`, which for a flexible grid reads the present
 * width, so the width must be settled before the height is measured.
 */
#include "engine/canvas/layout/grid_layout_group.h"

namespace kvr::engine {
namespace {

// Seven children in 3 columns need (7 + 2) / 3 = 3 rows. The divisor must be at least 1.
int divideRoundingUp(int count, int divisor) {
    return (count + divisor - 1) / divisor;
}

}  // namespace

void GridLayoutGroup::Describe(Type<GridLayoutGroup>& type) {
    type.Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount)
        .Field("centerShortRow", &GridLayoutGroup::centerShortRow);
}

void GridLayoutGroup::AddTo(Fingerprint& print) const {
    LayoutGroup::AddTo(print);
    print.Add(cellSize, spacing, constraint, constraintCount, centerShortRow);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    const bool isFlexible = constraint == GridConstraint::Flexible;
    const int least = isFlexible ? 1 : cellCounts().x;
    // A flexible grid asks for a width before it knows its room, so it prefers a roughly square
    // shape: 10 children give 4 columns.
    const int preferred = isFlexible ? CeilToInt(std::sqrt(static_cast<float>(childCount()))) : least;
    setSizes(0, {lengthOf(least, 0) + padding.Total().x, lengthOf(preferred, 0) + padding.Total().x});
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const float height = lengthOf(cellCounts().y, 1) + padding.Total().y;
    setSizes(1, {height, height});
}

Vector2Int GridLayoutGroup::cellCounts() const {
    // At least 1 even without children, so that the clamps have a valid range and no division is
    // by zero.
    const int most = std::max(1, childCount());
    int columns = Clamp(constraintCount, 1, most);
    // Until here `columns` holds the wanted number of rows. Filling row by row can end with fewer:
    // 9 children in 4 rows give 3 columns, and so 3 rows.
    if (constraint == GridConstraint::FixedRowCount) columns = divideRoundingUp(most, columns);
    if (constraint == GridConstraint::Flexible) {
        // One extra spacing is added because the last column has none after it: 320 wide with
        // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small addition below keeps rounding
        // from losing a column that just fits.
        const float room = rectTransform().LocalRect().width - padding.Total().x + spacing.x;
        columns = Clamp(FloorToInt((room + 0.01F) / (cellSize.x + spacing.x)), 1, most);
    }
    return {columns, divideRoundingUp(childCount(), columns)};
}

float GridLayoutGroup::lengthOf(int cells, int axis) const {
    return cells == 0 ? 0 : static_cast<float>(cells) * (cellSize[axis] + spacing[axis]) - spacing[axis];
}

void GridLayoutGroup::placeOnAxis(int axis) {
    const Vector2Int counts = cellCounts();
    const float start = startOffset(axis, lengthOf(counts[axis], axis));
    const int lastRow = counts.y - 1;
    const int missing = counts.x * counts.y - childCount();
    // Half of the empty cells, in cells: 10 children in 4 columns leave 2 empty, so the last row
    // moves right by one.
    const float shortRowShift = centerShortRow && axis == 0 ? static_cast<float>(missing) / 2 : 0;
    for (int i = 0; i < childCount(); ++i) {
        Vector2 cell(i % counts.x, i / counts.x);
        if (cell.y == static_cast<float>(lastRow)) cell.x += shortRowShift;
        placeChild(*rectChildren()[i], axis, start + cell[axis] * (cellSize[axis] + spacing[axis]), cellSize[axis]);
    }
}

}  // namespace kvr::engine
