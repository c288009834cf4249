#pragma once

#include <memory>

namespace kvr::engine {

template <auto Free>
struct FreeWith {
    void operator()(auto* object) const { Free(object); }
};

/// Owns an object of a C library and releases it with `Free`.
template <class T, auto Free>
using CHandle = std::unique_ptr<T, FreeWith<Free>>;

}  // namespace kvr::engine
