#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <source_location>

#include "engine/routines/sequence.h"

namespace kvr::engine {

class Object;

/// Gives the frame of a member coroutine of an engine object a hold on that object's memory.
struct OwnerKeeper {
    OwnerKeeper() = default;
    template <class Owner>
        requires std::convertible_to<Owner*, const Object*>
    explicit OwnerKeeper(Owner& object, auto&&...) : owner(object.weak_from_this().lock()) {}

    std::shared_ptr<const Object> owner;
};

/// A step sequence written as a coroutine. Nothing of it runs before the first `MoveNext`, so it takes its parameters
/// by value and is never a capturing lambda. An exception from a step leaves `MoveNext` and ends it.
///
/// A member routine of a component keeps that component's memory; when it runs on another component it tests
/// `IsAlive()` after a wait.
class [[nodiscard]] Routine final : public Sequence {
public:
    struct promise_type : OwnerKeeper {
        using OwnerKeeper::OwnerKeeper;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend(std::source_location where = std::source_location::current()) {
            function = where.function_name();
            return {};
        }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(Yield yield) {
            current = std::move(yield);
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        void await_transform() = delete;

        Yield current;
        std::exception_ptr error;
        const char* function = "";
    };

    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    ~Routine() override;

    bool MoveNext() override;
    Yield Current() const override;
    /// `Current` without a copy; it changes with the next step.
    const Yield& Yielded() const;
    bool HasEnded() const override { return !frame; }
    /// Inside its own step, this takes effect as the step ends.
    void Abandon() override;
    /// The name of the function that it is.
    std::string ToString() const override;

private:
    explicit Routine(std::coroutine_handle<promise_type> frame) : frame(frame) {}

    std::coroutine_handle<promise_type> frame;
    bool stepping = false;
    bool abandoned = false;
};

/// Asks once at its first step and then once a frame, and ends when the answer is true.
Routine WaitUntil(std::function<bool()> condition);

}  // namespace kvr::engine
