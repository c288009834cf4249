#pragma once

#include <functional>
#include <memory>

namespace kvr::core {

/// A value that is made on first use and kept until invalidated. A null result is not kept.
template <class T>
class Cached {
public:
    explicit Cached(std::function<std::shared_ptr<T>()> generator) : generator(std::move(generator)) {}

    std::shared_ptr<T> Get() {
        if (!cache) cache = generator();
        return cache;
    }

    void Invalidate() { cache.reset(); }

private:
    std::function<std::shared_ptr<T>()> generator;
    std::shared_ptr<T> cache;
};

}  // namespace kvr::core
