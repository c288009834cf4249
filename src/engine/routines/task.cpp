#include "engine/routines/task.h"

#include "engine/routines/main_thread.h"

namespace kvr::engine {
namespace {

/// Owns a suspended coroutine, so that one which is never resumed is still destroyed.
struct Suspended {
    ~Suspended() {
        if (frame) frame.destroy();
    }

    std::coroutine_handle<> frame;
};

}  // namespace

void TaskState::RequireSuccess() const {
    if (!done) throw InvalidOperationException("The task has not completed.");
    if (error) std::rethrow_exception(error);
}

void Done::await_suspend(std::coroutine_handle<> waiter) const {
    const auto suspended = std::make_shared<Suspended>();
    suspended->frame = waiter;
    PostWhenDone(operation, [suspended] { std::exchange(suspended->frame, nullptr).resume(); });
}

}  // namespace kvr::engine
