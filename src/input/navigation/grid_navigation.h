#pragma once

#include <vector>

#include "input/navigation/advanced_selectable_navigation.h"

namespace kvr::input {

/// Where a cell of a grid stands among the others.
struct GridPlace {
    bool rowStart = false;
    bool rowEnd = false;
    bool topRow = false;
    /// In the left half of its row; a row of one stands in the left half.
    bool leftHalf = false;

    bool operator==(const GridPlace&) const = default;
};

/// The places of cells given by their centres, y up: cells level within `tolerance` share a row.
std::vector<GridPlace> PlacesInGrid(const std::vector<engine::Vector2>& centres, float tolerance = 1);

/// Keeps the ways out of the grid of controls below its object whatever its rows hold: across from a row's end leads
/// nowhere, and up from the top row leads where `upFromTheLeft` and `upFromTheRight` say. Controls that come and go
/// reflow the rows, so a control at a row's end in one layout stands inside a row in another; the ways follow the
/// layout of the moment, and every other way of a cell searches as usual. A control that cannot be used counts as
/// gone, since the keys pass over it.
class GridNavigation final : public engine::Component {
public:
    static void Describe(engine::Type<GridNavigation>& type);

    void OnLateFrame() override;

    DirectionalNavigationData upFromTheLeft{{}, false};
    DirectionalNavigationData upFromTheRight{{}, false};

private:
    struct Cell {
        Ref<engine::Selectable> control;
        engine::Vector2 centre;

        bool operator==(const Cell&) const = default;
    };

    std::vector<Cell> cells() const;
    void pin(const std::vector<Cell>& shown) const;

    std::vector<Cell> pinned;
};

}  // namespace kvr::input
