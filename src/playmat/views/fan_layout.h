#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/geometry/transform_values.h"

namespace kvr::playmat {

/// The six values that shape a fanned hand.
struct FanLayout {
    static void Describe(engine::Type<FanLayout>& type);

    /// Arc length between neighbouring cards.
    float unitSpacing = 1;
    /// The largest arc length that the whole hand may take.
    float maxArea = 15;
    /// Offset along the local z axis per card.
    float zSpacing = 0.05F;
    /// Radius of the arc on which the cards sit; its top passes through the origin.
    float positionRadius = 10;
    float rotationRadius = 10;
    float rotationSpacing = 1;

    /// Where card `index` (from 0) of a hand of `total` rests: on the arc, turned about the back axis, each a little
    /// in front of the one before.
    core::LocalTransform FanTransform(int index, int total) const;
};

/// The places of a hand about to receive cards: for each place, the index of the card already there, or none for an
/// arriving card or a gap. The hand holds `handSize` cards; each arriving card goes to its slot in turn, after gaps
/// that reach it. A slot outside the hand of `newSize` cards means the end of the hand.
std::vector<std::optional<std::size_t>> PlanArrivals(std::size_t handSize, const std::vector<int>& incomingSlots,
                                                     int newSize);

}  // namespace kvr::playmat
