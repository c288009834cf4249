#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/event.h"

namespace kvr::engine {

/// For what `Event`, which belongs to the main thread, cannot do: listeners come and go on any thread while
/// another raises. A call that is under way outlasts its subscription, so a listener shares what it touches.
template <class... Args>
class ConcurrentEvent {
public:
    Subscription Subscribe(std::function<void(Args...)> callback) {
        const auto listener = std::make_shared<const Callback>(std::move(callback));
        const std::scoped_lock lock(list->mutex);
        list->listeners.push_back(listener);
        return Subscription([list = list, listener] {
            const std::scoped_lock lock(list->mutex);
            std::erase(list->listeners, listener);
        });
    }

    /// False when nobody listened.
    bool Raise(Args... args) const {
        std::unique_lock lock(list->mutex);
        const auto listeners = list->listeners;
        lock.unlock();
        for (const auto& listener : listeners) (*listener)(args...);
        return !listeners.empty();
    }

private:
    using Callback = std::function<void(Args...)>;

    struct List {
        std::mutex mutex;
        std::vector<std::shared_ptr<const Callback>> listeners;
    };

    const std::shared_ptr<List> list = std::make_shared<List>();
};

}  // namespace kvr::engine
