#pragma once

#include <string>

#include "core/geometry/transform_values.h"
#include "engine/scene/transform.h"

namespace kvr::ui {

/// One party's request for where a piece is to be. The piece shows the request of the highest layer.
struct UnitPosition {
    void Init(engine::AnyRef requester, const core::LocalTransform& position, engine::Ref<engine::Transform> parent,
              int moveLayer, bool show);
    std::string GetInfo() const;
    std::string ToString() const { return "[UnitPosition " + GetInfo() + "]"; }

    engine::AnyRef Requester;
    /// Relative to `Parent`.
    core::LocalTransform Position;
    engine::Ref<engine::Transform> Parent;
    bool Show = true;
    int MoveLayer = 0;
};

}  // namespace kvr::ui
