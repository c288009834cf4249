/*
 * Names a group move by its sequence and destination, and tells whether two moves share a unit.
 */
#include "boardview/containers/move_context.h"

#include <algorithm>

#include "boardview/containers/container_view.h"

namespace kvr::boardview {

// "draw" and a destination "hand" give "drawhand", with no separator; without a destination the
// sequence name stands alone.
std::string MoveContext::GetKey() const {
    return sequenceName + (dest ? dest->destinationID : std::string());
}

bool MoveContext::Overlaps(const MoveContext& other) const {
    return std::ranges::any_of(views, [&](const engine::Ref<UnitView>& view) {
        return std::ranges::find(other.views, view) != other.views.end();
    });
}

}  // namespace kvr::boardview
