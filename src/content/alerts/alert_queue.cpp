/*
 * Adds alerts at the back and takes them from the front, marking the provider dirty after each
 * change.
 */
#include "content/alerts/alert_queue.h"

namespace kvr::content {

void AlertQueue::Enqueue(Alert alert) {
    queue.push_back(std::move(alert));
    markDirty();
}

Alert AlertQueue::Dequeue() {
    // Copied before the pop destroys it; on an empty queue Peek throws before anything changes.
    Alert oldest = Peek();
    queue.pop_front();
    markDirty();
    return oldest;
}

const Alert& AlertQueue::Peek() const {
    if (queue.empty()) throw engine::InvalidOperationException("Queue empty.");
    return queue.front();
}

}  // namespace kvr::content
