/*
 * Computes resting places for a fanned hand and plans which places its cards keep while others
 * arrive. FanTransform is arithmetic on the layout's fields and PlanArrivals works on indices
 * alone, so neither touches a view. The fan view first asks PlanArrivals where cards and gaps go,
 * and gets transforms by slot and hand size from FanTransform.
 */
#include "playmat/views/fan_layout.h"

#include <cmath>
#include <numbers>

namespace kvr::playmat {

using namespace engine;

void FanLayout::Describe(Type<FanLayout>& type) {
    type.Field("unitSpacing", &FanLayout::unitSpacing)
        .Field("maxArea", &FanLayout::maxArea)
        .Field("zSpacing", &FanLayout::zSpacing)
        .Field("positionRadius", &FanLayout::positionRadius)
        .Field("rotationRadius", &FanLayout::rotationRadius)
        .Field("rotationSpacing", &FanLayout::rotationSpacing);
}

core::LocalTransform FanLayout::FanTransform(int index, int total) const {
    // Offsets are centred on 0, which keeps the fan symmetric: three cards get -1, 0 and 1, two
    // get -0.5 and 0.5.
    const float offset = static_cast<float>(index) - static_cast<float>(total) * 0.5F + 0.5F;
    const float count = static_cast<float>(total);
    // With the defaults, 20 cards would need an arc of 20 against the 15 allowed, so the spacing
    // shrinks to 0.75.
    const float spacing = unitSpacing * count > maxArea ? maxArea / count : unitSpacing;
    const float angle = offset * spacing / positionRadius;
    const Vector3 position{positionRadius * std::sin(angle), positionRadius * std::cos(angle) - positionRadius,
                           offset * zSpacing};
    const float degrees = offset * rotationSpacing / rotationRadius * 180 / std::numbers::pi_v<float>;
    return {position, Vector3(1), AngleAxis(degrees, {0, 0, -1})};
}

std::vector<std::optional<std::size_t>> PlanArrivals(std::size_t handSize, const std::vector<int>& incomingSlots,
                                                     int newSize) {
    std::vector<std::optional<std::size_t>> places;
    places.reserve(handSize + incomingSlots.size());
    for (std::size_t i = 0; i < handSize; ++i) places.emplace_back(i);
    for (const int slot : incomingSlots) {
        // A slot from the server that lies outside the hand would pad without bound, or reach before it.
        const bool inHand = slot >= 0 && slot < std::max(newSize, 0);
        const std::size_t at = inHand ? static_cast<std::size_t>(slot) : places.size();
        if (places.size() < at) places.resize(at);
        // Inserting pushes later places up by one, so the order of slots matters: two cards and
        // slot 1 give 0, none, 1.
        places.insert(places.begin() + static_cast<std::ptrdiff_t>(at), std::nullopt);
    }
    return places;
}

}  // namespace kvr::playmat
