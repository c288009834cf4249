#include "rules/random/quillan_random.h"

#include "engine/time/time.h"

namespace kvr::rules {

QuillanRandom::QuillanRandom(std::optional<std::int32_t> seed) : generator(seed.value_or(ClockSeed())) {}

std::int32_t ClockSeed() {
    return engine::Time::TickCount();
}

}  // namespace kvr::rules
