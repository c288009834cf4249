#pragma once

#include <fmt/core.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/exceptions.h"

namespace kvr::content {

/// Keeps released items for reuse, last in first out. It does not check where an item came from.
template <class T>
class Pool {
public:
    using Action = std::function<void(T&)>;

    /// `resetMethod` gets every released item, and `overflowMethod` those for which there is no room.
    explicit Pool(std::function<T()> constructor, Action resetMethod = {},
                  std::optional<std::uint32_t> maxPoolSize = {}, Action overflowMethod = {},
                  std::uint32_t preloadCount = 0)
        : constructor(std::move(constructor)),
          resetMethod(std::move(resetMethod)),
          overflowMethod(std::move(overflowMethod)),
          maxPoolSize(maxPoolSize) {
        if (!this->constructor) throw engine::ArgumentNullException("constructor");
        if (maxPoolSize && preloadCount > *maxPoolSize) {
            throw engine::ArgumentOutOfRangeException("Greater than maxPoolSize! Parameter name: preloadCount");
        }
        while (pool.size() < preloadCount) pool.push_back(this->constructor());
    }

    T Get() {
        T item = pool.empty() ? constructor() : pop();
        ++spawnedItems;
        return item;
    }

    void Release(T item) {
        if (resetMethod) resetMethod(item);
        if (!maxPoolSize || pool.size() < *maxPoolSize) {
            pool.push_back(std::move(item));
        } else if (overflowMethod) {
            overflowMethod(item);
        }
        --spawnedItems;
    }

    /// Drops the free items, handing each to `itemHandler` first.
    void Empty(const Action& itemHandler = {}) {
        while (!pool.empty()) {
            T item = pop();
            if (itemHandler) itemHandler(item);
        }
    }

    std::string GetStatistics() const { return fmt::format("spawned:{}, unspawned:{}", spawnedItems, pool.size()); }
    /// The items waiting to be handed out, the next one last.
    const std::vector<T>& Free() const { return pool; }
    /// How many are handed out and not yet back.
    int Spawned() const { return spawnedItems; }

private:
    T pop() {
        T item = std::move(pool.back());
        pool.pop_back();
        return item;
    }

    std::vector<T> pool;
    std::function<T()> constructor;
    Action resetMethod;
    Action overflowMethod;
    std::optional<std::uint32_t> maxPoolSize;
    int spawnedItems = 0;
};

}  // namespace kvr::content
