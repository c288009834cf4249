/*
 * Describes the fields of the two direction structs, and turns directions into factors of 1, -1 or
 * 0 for each axis, ready to multiply an extent.
 */
#include "core/geometry/direction.h"

namespace kvr::core {

void Direction2::Describe(engine::Type<Direction2>& type) {
    type.Field("X", &Direction2::X).Field("Y", &Direction2::Y);
}

void Direction3::Describe(engine::Type<Direction3>& type) {
    type.Field("X", &Direction3::X).Field("Y", &Direction3::Y).Field("Z", &Direction3::Z);
}

float DirectionUtil::ToScaler(Direction dir) {
    if (dir == Direction::Positive) return 1;
    // Anything but the two signed directions, `Fixed` included, cancels its axis.
    return dir == Direction::Negative ? -1 : 0;
}

engine::Vector2 DirectionUtil::ToScaler(Direction2 dir) {
    return {ToScaler(dir.X), ToScaler(dir.Y)};
}

engine::Vector3 DirectionUtil::ToScaler(Direction3 dir) {
    return {ToScaler(dir.X), ToScaler(dir.Y), ToScaler(dir.Z)};
}

}  // namespace kvr::core
