#pragma once

#include <boost/describe/enum.hpp>

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/maths/vector.h"
#include "engine/scene/transform.h"

namespace kvr::boardview {

/// How a path's speed eases into and out of a waypoint.
BOOST_DEFINE_ENUM_CLASS(VelocityVariation, Slow, Medium, Fast)

/// One authored point of a path, in the path's local space.
struct Waypoint {
    static void Describe(engine::Type<Waypoint>& type);

    /// Rewritten by the weighting toward the target; `PositionCache` keeps the authored value.
    engine::Vector3 position{0};
    /// The last waypoint's authored position minus this one's.
    engine::Vector3 DestinationDelta{0};
    engine::Vector3 PositionCache{0};
    /// How much of `DestinationDelta` the weighting takes away, per axis.
    engine::Vector3 DeltaWeight{0};
    float scalePos = 0;
    engine::Vector3 scaleMultiplier{1};
    /// Euler angles in degrees.
    engine::Vector3 rotation{0};
    /// Per axis, the pull toward the target (positive part) or the tie to the start (negative part).
    engine::Vector3 weight{0};
    float rotationWeight = 0;
    /// When set, the waypoint's rotation looks at it.
    engine::Ref<engine::Transform> lookAt;
    /// Bezier handles, relative to `position`.
    engine::Vector3 inTangent{0};
    engine::Vector3 outTangent{0};
    /// An editing aid only.
    bool symmetricTangents = false;
    float velocity = 0;
    VelocityVariation inVariation = VelocityVariation::Slow;
    VelocityVariation outVariation = VelocityVariation::Slow;
    engine::Event<> reached;
};

}  // namespace kvr::boardview
