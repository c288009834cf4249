#include "engine/random/random.h"

#include <cstdlib>
#include <limits>
#include <random>

#include "engine/base/exceptions.h"
#include "engine/base/global.h"

namespace kvr::engine {
namespace {

constexpr std::int32_t modulus = std::numeric_limits<std::int32_t>::max();

std::int32_t subtract(std::int32_t a, std::int32_t b) {
    return a >= b ? a - b : a - b + modulus;
}

struct Source {
    SeededRandom generator{static_cast<std::int32_t>(std::random_device()())};
};

SeededRandom& source() {
    return Global<Source>::Get().generator;
}

}  // namespace

SeededRandom::SeededRandom(std::int32_t seed) {
    constexpr std::int64_t goldenRatio = 161803398;
    auto previous = static_cast<std::int32_t>(std::abs(goldenRatio - std::abs(std::int64_t{seed})) % modulus);
    std::int32_t current = 1;
    state[55] = previous;
    for (std::size_t i = 1; i < 55; ++i) {
        const std::size_t place = 21 * i % 55;
        state[place] = current;
        current = subtract(previous, current);
        previous = state[place];
    }
    for (int round = 0; round < 4; ++round) {
        for (std::size_t i = 1; i <= 55; ++i) state[i] = subtract(state[i], state[1 + (i + 30) % 55]);
    }
}

std::int32_t SeededRandom::Next() {
    next = next % 55 + 1;
    lagged = lagged % 55 + 1;
    return state[next] = subtract(state[next], state[lagged]);
}

std::int32_t SeededRandom::Next(std::int32_t max) {
    return Next(0, max);
}

std::int32_t SeededRandom::Next(std::int32_t min, std::int32_t max) {
    if (min > max) throw ArgumentOutOfRangeException("The lower bound of a range cannot be above its upper bound.");
    const auto offset = static_cast<std::int64_t>(NextDouble() * static_cast<double>(std::int64_t{max} - min));
    return static_cast<std::int32_t>(min + offset);
}

double SeededRandom::NextDouble() {
    return Next() / double{modulus};
}

namespace Random {

void Seed(std::int32_t seed) {
    source() = SeededRandom(seed);
}

float Value() {
    return static_cast<float>(source().Next() / double{modulus - 1});
}

float Range(float min, float max) {
    return min + (max - min) * Value();
}

int Range(int min, int max) {
    return max > min ? source().Next(min, max) : min;
}

}  // namespace Random
}  // namespace kvr::engine
