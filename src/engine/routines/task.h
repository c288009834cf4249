#pragma once

#include <coroutine>
#include <optional>
#include <variant>

#include "engine/base/exceptions.h"
#include "engine/routines/routine.h"

namespace kvr::engine {

/// The untyped half of a task.
struct TaskState : AsyncOperation {
    bool IsDone() const override { return done; }
    /// Throws the failure, or `InvalidOperationException` while the task is not done.
    void RequireSuccess() const;

    bool done = false;
    std::exception_ptr error;
};

/// Makes any operation awaitable: `co_await Done(request)`. The coroutine goes on in the main thread, and without
/// suspending when the operation is done already.
struct Done {
    AsyncOperationPtr operation;

    bool await_ready() const { return !operation || operation->IsDone(); }
    void await_suspend(std::coroutine_handle<> waiter) const;
    void await_resume() const {}
};

/// A result that may come later. A function that answers one may be a coroutine, which starts at once and may
/// `co_await` other tasks; a routine waits for one by yielding it. Main thread only.
template <class T = void>
class Task {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct State : TaskState {
        std::optional<Stored> result;
    };

    struct Promise : OwnerKeeper {
        using OwnerKeeper::OwnerKeeper;

        Task get_return_object() { return task; }
        std::suspend_never initial_suspend() { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void unhandled_exception() { task.Fail(std::current_exception()); }

        Task task;
    };

    struct PromiseOfValue : Promise {
        using Promise::Promise;
        void return_value(Stored result) { this->task.Complete(std::move(result)); }
    };

    struct PromiseOfNothing : Promise {
        using Promise::Promise;
        void return_void() { this->task.Complete(); }
    };

public:
    using promise_type = std::conditional_t<std::is_void_v<T>, PromiseOfNothing, PromiseOfValue>;

    /// A task that is not done until someone completes, fails or cancels it. Copies are the same task.
    Task() = default;

    static Task FromResult(Stored result = {}) {
        Task task;
        task.Complete(std::move(result));
        return task;
    }

    /// Only the first of these three counts.
    void Complete(Stored result = {}) const {
        if (!std::exchange(state->done, true)) state->result.emplace(std::move(result));
    }
    void Fail(std::exception_ptr error) const {
        if (!std::exchange(state->done, true)) state->error = std::move(error);
    }
    void Cancel() const { Fail(std::make_exception_ptr(OperationCanceledException())); }

    /// Done in any of the three ways.
    bool IsCompleted() const { return state->done; }
    bool IsCanceled() const { return ExceptionAs<OperationCanceledException>(state->error) != nullptr; }
    bool IsFaulted() const { return state->error && !IsCanceled(); }
    std::exception_ptr Error() const { return state->error; }

    /// Never blocks: it throws the failure, or `InvalidOperationException` while the task is not done.
    T Result() const {
        state->RequireSuccess();
        if constexpr (!std::is_void_v<T>) return *state->result;
    }

    operator AsyncOperationPtr() const { return state; }

    bool await_ready() const { return IsCompleted(); }
    void await_suspend(std::coroutine_handle<> waiter) const { Done{state}.await_suspend(waiter); }
    T await_resume() const { return Result(); }

private:
    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace kvr::engine
