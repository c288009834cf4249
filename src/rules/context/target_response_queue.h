#pragma once

#include <deque>
#include <memory>

#include "engine/base/exceptions.h"
#include "net/selection/target_responses.h"

namespace kvr::rules {

/// The answers to an ability's steps, taken one at a time in their order.
class TargetResponseQueue {
public:
    explicit TargetResponseQueue(const net::TargetResponses& responses) : queue(responses.begin(), responses.end()) {}

    bool HasNext() const { return !queue.empty(); }
    /// Takes the head; null when it is of another kind. Throws `InvalidOperationException` when empty.
    template <class R>
    std::shared_ptr<R> Dequeue() {
        std::shared_ptr<R> head = Peek<R>();
        queue.pop_front();
        return head;
    }
    /// Throws `InvalidOperationException` when empty.
    template <class R>
    std::shared_ptr<R> Peek() const {
        if (queue.empty()) throw engine::InvalidOperationException("Queue empty.");
        return std::dynamic_pointer_cast<R>(queue.front());
    }

private:
    std::deque<net::TargetResponsePtr> queue;
};

}  // namespace kvr::rules
