/*
 * Pairs or triples a sign per axis into comparable value types and turns such signs into numbers
 * to multiply by.
 */
#pragma once

#include <boost/describe/enum.hpp>

#include "engine/maths/vector.h"
#include "engine/types/type.h"

namespace kvr::core {

/// A sign along one axis.
BOOST_DEFINE_ENUM_CLASS(Direction, Fixed, Positive, Negative)

struct Direction2 {
    static void Describe(engine::Type<Direction2>& type);
    bool operator==(const Direction2&) const = default;

    Direction X = Direction::Fixed;
    Direction Y = Direction::Fixed;
};

struct Direction3 {
    static void Describe(engine::Type<Direction3>& type);
    bool operator==(const Direction3&) const = default;

    Direction X = Direction::Fixed;
    Direction Y = Direction::Fixed;
    Direction Z = Direction::Fixed;
};

namespace DirectionUtil {

/// 0, 1 or -1 for each axis.
float ToScaler(Direction dir);
// The enumerators count 0, 1, 2, so a cast of Negative would give 2, not -1; the number has to
// come from these functions.
engine::Vector2 ToScaler(Direction2 dir);
engine::Vector3 ToScaler(Direction3 dir);

}  // namespace DirectionUtil
}  // namespace kvr::core
