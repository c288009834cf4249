#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace boost::asio {
class io_context;
}

namespace kvr::engine {

/// The one thread on which all of a client's socket operations run, so that they need no locks.
class IoThread {
public:
    IoThread();
    /// Waits for the pending operations to end. Called from one of them, it lets the thread end by itself.
    ~IoThread();

    void Post(std::function<void()> work);
    bool IsCurrent() const { return thread.get_id() == std::this_thread::get_id(); }
    const std::shared_ptr<boost::asio::io_context>& Context() const { return context; }

private:
    struct KeepRunning;

    std::shared_ptr<boost::asio::io_context> context;
    std::unique_ptr<KeepRunning> keepRunning;
    std::thread thread;
};

}  // namespace kvr::engine
