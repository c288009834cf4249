#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/base/ref.h"

namespace kvr::engine {

/// A digest of everything that decides how something looks. Comparing it with the last frame's tells whether to lay
/// out and draw again, so visible fields are plain data that code and animators may simply write.
class Fingerprint {
public:
    /// Takes texts, references, and plain values without padding.
    template <class... T>
    void Add(const T&... values) {
        (add(values), ...);
    }

    bool operator==(const Fingerprint&) const = default;

private:
    template <class T>
    void add(const T& value) {
        if constexpr (std::is_base_of_v<AnyRef, T>) {
            mix(value ? value.InstanceID() : 0);
        } else if constexpr (std::is_same_v<T, std::string>) {
            mix(std::hash<std::string>()(value));
        } else {
            static_assert(std::is_trivially_destructible_v<T>);
            std::uint64_t words[(sizeof(T) + 7) / 8] = {};
            std::memcpy(words, &value, sizeof(T));
            for (const std::uint64_t word : words) mix(word);
        }
    }

    void mix(std::uint64_t word) {
        digest = (digest ^ word) * 0x9E3779B97F4A7C15;
        digest ^= digest >> 32;
    }

    std::uint64_t digest = 1;
};

}  // namespace kvr::engine
