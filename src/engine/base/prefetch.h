#pragma once

#include <cstddef>
#include <cstdint>

namespace kvr::engine {

/// Asks for the memory of an object ahead of reading it, so that the reads of many objects that are not in the
/// caches overlap instead of waiting one for another. It changes nothing and never faults; null asks for nothing.
inline void Prefetch(const void* object, std::size_t bytes = 1) {
    if (!object) return;
    constexpr std::size_t line = 64;
    // Counted as a number, since the lines asked for may lie past the end of what the pointer points into.
    const auto first = reinterpret_cast<std::uintptr_t>(object);
    for (std::size_t offset = 0; offset < bytes; offset += line) {
        __builtin_prefetch(reinterpret_cast<const void*>(first + offset));
    }
}

}  // namespace kvr::engine
