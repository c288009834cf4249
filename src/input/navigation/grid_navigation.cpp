/*
 * Works out each cell's row and position from the centres alone, then writes the outcome into the
 * cells' AdvancedSelectableNavigation, where the axial navigator reads it. Each late frame gathers
 * the usable children and compares them with the set last pinned; the ways are rewritten only if a
 * control, a centre or the order differs.
 */
#include "input/navigation/grid_navigation.h"

#include <algorithm>
#include <cmath>

namespace kvr::input {

using namespace engine;

namespace {

/// Nowhere: no target, and no search in its place.
const DirectionalNavigationData stay{{}, false};
/// The usual search.
const DirectionalNavigationData search{{}, true};

}  // namespace

// Each cell is measured against all others, itself included, so a row count is at least 1. The
// tolerance applies across as well: cells at nearly the same x are neither before nor after each
// other. The left half takes the middle cell: in a row of five, the third has two before it and 4
// < 5, while the fourth gives 6 and falls in the right half.
std::vector<GridPlace> PlacesInGrid(const std::vector<Vector2>& centres, float tolerance) {
    std::vector<GridPlace> places(centres.size());
    // The maximum of an empty range is undefined, so this return must stay ahead of it.
    if (centres.empty()) return places;
    const float top = std::ranges::max(centres, {}, &Vector2::y).y;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        int before = 0, after = 0, row = 0;
        for (const Vector2& other : centres) {
            if (std::abs(other.y - centres[i].y) > tolerance) continue;
            ++row;
            if (other.x < centres[i].x - tolerance) ++before;
            if (other.x > centres[i].x + tolerance) ++after;
        }
        places[i] = {.rowStart = before == 0,
                     .rowEnd = after == 0,
                     .topRow = top - centres[i].y <= tolerance,
                     .leftHalf = 2 * before < row};
    }
    return places;
}

void GridNavigation::Describe(Type<GridNavigation>& type) {
    type.Base<Component>()
        .Field("upFromTheLeft", &GridNavigation::upFromTheLeft)
        .Field("upFromTheRight", &GridNavigation::upFromTheRight);
}

void GridNavigation::OnLateFrame() {
    std::vector<Cell> shown = cells();
    if (shown == pinned) return;
    pin(shown);
    pinned = std::move(shown);
}

std::vector<GridNavigation::Cell> GridNavigation::cells() const {
    std::vector<Cell> shown;
    const Transform& grid = transform();
    for (int i = 0; i < grid.ChildCount(); ++i) {
        SceneObject& child = grid.Child(i).sceneObject();
        const Ref<Selectable> control = child.GetComponent<Selectable>();
        // A control shown but unusable is passed over by the keys, so it holds no cell: the one beside it ends the row.
        if (!control || !child.ActiveSelf() || !IsSelectableValidForNavigation(control)) continue;
        // Local positions keep the cells equal when the grid as a whole moves, so that alone
        // rewrites nothing.
        const Vector3 at = child.transform().LocalPosition();
        shown.push_back({control, {at.x, at.y}});
    }
    return shown;
}

// Places match cells by index, so a cell may be skipped but not removed between the two loops.
// NavigateDown is left as it stands. A control that drops out keeps its last ways until its return
// changes the list and pins it anew.
void GridNavigation::pin(const std::vector<Cell>& shown) const {
    std::vector<Vector2> centres;
    for (const Cell& cell : shown) centres.push_back(cell.centre);
    const std::vector<GridPlace> places = PlacesInGrid(centres);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!shown[i].control) continue;
        SceneObject& object = shown[i].control->sceneObject();
        Ref<AdvancedSelectableNavigation> ways = object.GetComponent<AdvancedSelectableNavigation>();
        if (!ways) ways = object.AddComponent<AdvancedSelectableNavigation>();
        const GridPlace& place = places[i];
        ways->NavigateLeft = place.rowStart ? stay : search;
        ways->NavigateRight = place.rowEnd ? stay : search;
        ways->NavigateUp = !place.topRow ? search : place.leftHalf ? upFromTheLeft : upFromTheRight;
    }
}

}  // namespace kvr::input
