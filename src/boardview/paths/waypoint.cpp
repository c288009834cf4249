/*
 * Binds a waypoint's fields to the names under which the engine's type description knows them.
 * DestinationDelta and PositionCache are bound as well, but PathZindle::InitWithContext overwrites
 * both from position, so values read for them last only until a piece is put on the path.
 */
#include "boardview/paths/waypoint.h"

namespace kvr::boardview {

void Waypoint::Describe(engine::Type<Waypoint>& type) {
    type.Field("position", &Waypoint::position)
        .Field("DestinationDelta", &Waypoint::DestinationDelta)
        .Field("PositionCache", &Waypoint::PositionCache)
        .Field("DeltaWeight", &Waypoint::DeltaWeight)
        .Field("scalePos", &Waypoint::scalePos)
        .Field("scaleMultiplier", &Waypoint::scaleMultiplier)
        .Field("rotation", &Waypoint::rotation)
        .Field("weight", &Waypoint::weight)
        .Field("rotationWeight", &Waypoint::rotationWeight)
        .Field("lookAt", &Waypoint::lookAt)
        .Field("inTangent", &Waypoint::inTangent)
        .Field("outTangent", &Waypoint::outTangent)
        .Field("symmetricTangents", &Waypoint::symmetricTangents)
        .Field("velocity", &Waypoint::velocity)
        .Field("inVariation", &Waypoint::inVariation)
        .Field("outVariation", &Waypoint::outVariation)
        .Field("reached", &Waypoint::reached);
}

}  // namespace kvr::boardview
