/*
 * Seeds the generator from the caller's value or the clock.
 */
#include "rules/random/quillan_random.h"

#include <limits>

#include "engine/time/time.h"

namespace kvr::rules {

QuillanRandom::QuillanRandom(std::optional<std::int32_t> seed) : generator(seed.value_or(ClockSeed())) {}

std::int32_t ClockSeed() {
    return engine::Time::TickCount();
}

std::int32_t OtherSeed(std::int32_t seed) {
    // Adding one to 2147483647 would overflow, so that seed gives 2147483646.
    return seed == std::numeric_limits<std::int32_t>::max() ? seed - 1 : seed + 1;
}

}  // namespace kvr::rules
