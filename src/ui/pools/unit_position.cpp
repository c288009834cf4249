/*
 * Fills in a position request and prints it for diagnostics.
 */
#include "ui/pools/unit_position.h"

#include "core/text/format.h"

namespace kvr::ui {

using namespace engine;

// Overwrites every field, so an instance that is used again carries nothing over from its last
// request.
void UnitPosition::Init(AnyRef requester, const core::LocalTransform& position, Ref<Transform> parent, int moveLayer,
                        bool show) {
    Requester = std::move(requester);
    Position = position;
    Parent = std::move(parent);
    MoveLayer = moveLayer;
    Show = show;
}

std::string UnitPosition::GetInfo() const {
    // Of the transform, only the `position` part is printed.
    return core::Format("requester: {0}\nPosition {1}\nParent:{2}\nMoveLayer: {3} , Show:{4}\n\n", Requester,
                        Position.position, Parent, MoveLayer, Show);
}

}  // namespace kvr::ui
