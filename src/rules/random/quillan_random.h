#pragma once

#include <cstdint>
#include <optional>
#include <stack>
#include <vector>

#include "engine/random/random.h"

namespace kvr::rules {

/// The match's source of rule and automated draws, seeded or seeded by the clock.
class QuillanRandom {
public:
    /// Seeded by the clock without a seed.
    explicit QuillanRandom(std::optional<std::int32_t> seed = std::nullopt);

    std::int32_t Next() { return generator.Next(); }
    std::int32_t Next(std::int32_t max) { return generator.Next(max); }
    std::int32_t Next(std::int32_t min, std::int32_t max) { return generator.Next(min, max); }
    /// Stores a value; no draw takes from them.
    void Push(std::int32_t value) { NotSoRandomValues.push(value); }

    /// The default element for an empty list.
    template <class T>
    T Element(const std::vector<T>& items) {
        if (items.empty()) return T();
        return items[static_cast<std::size_t>(Next(static_cast<std::int32_t>(items.size())))];
    }

    std::stack<std::int32_t> NotSoRandomValues;

private:
    engine::SeededRandom generator;
};

/// A seed from the clock, for a start record that gives none.
std::int32_t ClockSeed();
/// A seed for a second generator that takes its seed from the same reading of the clock: one apart, which the
/// generator never starts on the same sequence.
std::int32_t OtherSeed(std::int32_t seed);

}  // namespace kvr::rules
