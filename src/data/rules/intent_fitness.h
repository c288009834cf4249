#pragma once

#include <string>

#include "engine/types/type.h"

namespace kvr::data {

/// How well an automated player's answer serves one of its intents.
struct IntentFitness {
    static void Describe(engine::Type<IntentFitness>& type);

    IntentFitness() = default;
    IntentFitness(std::string intent, int fitness) : intent(std::move(intent)), fitness(fitness) {}

    std::string intent;
    int fitness = 0;
};

}  // namespace kvr::data
