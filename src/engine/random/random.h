#pragma once

#include <array>
#include <cstdint>

namespace kvr::engine {

/// The one seeded generator: Knuth's subtractive method. A seed gives the same numbers on every machine.
class SeededRandom {
public:
    explicit SeededRandom(std::int32_t seed);

    /// From 0 up to, but without, the largest 32-bit integer.
    std::int32_t Next();
    /// The upper bound is excluded, unless the range is empty: `Next(0)` is 0.
    std::int32_t Next(std::int32_t max);
    std::int32_t Next(std::int32_t min, std::int32_t max);
    /// In [0, 1).
    double NextDouble();

private:
    std::array<std::int32_t, 56> state{};
    std::size_t next = 0;
    std::size_t lagged = 31;
};

/// The engine's random source, seeded by the system unless a test seeds it. Main thread only.
namespace Random {

void Seed(std::int32_t seed);
/// In [0, 1], both ends included.
float Value();
/// Both ends included.
float Range(float min, float max);
/// The upper bound is excluded; an empty range gives `min`.
int Range(int min, int max);

}  // namespace Random
}  // namespace kvr::engine
