#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace kvr::testing {

/// Carries values from the threads of servers and clients to the test, which waits for them instead of sleeping.
template <class T>
class Mailbox {
public:
    void Put(T value) {
        const std::scoped_lock lock(mutex);
        values.push_back(std::move(value));
        filled.notify_all();
    }

    /// Throws, and so fails the test, when nothing comes.
    T Take() {
        std::unique_lock lock(mutex);
        if (!filled.wait_for(lock, std::chrono::seconds(20), [this] { return !values.empty(); }))
            throw std::runtime_error("Nothing arrived in the mailbox.");
        T value = std::move(values.front());
        values.pop_front();
        return value;
    }

    bool IsEmpty() const {
        const std::scoped_lock lock(mutex);
        return values.empty();
    }

private:
    mutable std::mutex mutex;
    std::condition_variable filled;
    std::deque<T> values;
};

}  // namespace kvr::testing
