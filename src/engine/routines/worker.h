#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <stop_token>
#include <thread>

#include "engine/routines/sequence.h"

namespace kvr::engine {

/// Work on a thread of its own. It owns what it touches, reports through `Post`, and goes on when its handle is
/// dropped; as the engine ends, every worker is asked to stop and is joined.
class Worker final : public AsyncOperation {
public:
    /// Main thread only.
    static std::shared_ptr<Worker> Start(std::function<void(std::stop_token)> work);
    /// Called by the engine.
    static void JoinAll();

    bool IsDone() const override { return done; }
    /// What the work threw, once it is done.
    std::exception_ptr Error() const { return done ? error : nullptr; }

    /// Asks the work to stop, through its token.
    void Cancel() { thread.request_stop(); }
    /// Blocks until the work is done.
    void Join();

private:
    std::atomic<bool> done = false;
    std::exception_ptr error;
    std::jthread thread;
};

}  // namespace kvr::engine
