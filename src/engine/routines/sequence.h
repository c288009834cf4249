#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <variant>

namespace kvr::engine {

class Sequence;

/// A shared step sequence. A `Routine` and a pointer to any command convert to it.
class SequencePtr : public std::shared_ptr<Sequence> {
public:
    SequencePtr() = default;
    SequencePtr(std::nullptr_t) {}
    template <class S>
        requires std::convertible_to<S*, Sequence*>
    SequencePtr(std::shared_ptr<S> sequence) : shared_ptr(std::move(sequence)) {}
    template <std::derived_from<Sequence> S>
    SequencePtr(S&& sequence) : shared_ptr(std::make_shared<S>(std::forward<S>(sequence))) {}
};

/// Work that goes on by itself, and that a routine waits for by yielding it.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
    /// From 0 to 1.
    virtual float Progress() const { return IsDone() ? 1 : 0; }
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

struct WaitForNextFrame {};
inline constexpr WaitForNextFrame NextFrame;

/// Resumes after the frame has been drawn.
struct WaitForEndOfFrame {};
inline constexpr WaitForEndOfFrame EndOfFrame;

/// In scaled time. Like every wait, it lasts until the next frame at least.
struct WaitForSeconds {
    float seconds = 0;
};

struct WaitForRealSeconds {
    float seconds = 0;
};

/// What a step yields: it tells the runner when to give the next one. Besides the waits above it may be an operation
/// (a routine's handle, a task, a request) or another sequence, which then runs to its end first.
/// An absent operation or sequence means the next frame.
class Yield {
public:
    Yield() = default;
    Yield(WaitForNextFrame) {}
    Yield(WaitForEndOfFrame wait) : held(wait) {}
    Yield(WaitForSeconds wait) : held(wait) {}
    Yield(WaitForRealSeconds wait) : held(wait) {}
    template <class T>
        requires std::convertible_to<T, SequencePtr>
    Yield(T&& sequence) {
        hold<SequencePtr>(std::forward<T>(sequence));
    }
    template <class T>
        requires(std::convertible_to<T, AsyncOperationPtr> && !std::convertible_to<T, SequencePtr>)
    Yield(T&& operation) {
        hold<AsyncOperationPtr>(std::forward<T>(operation));
    }

    bool IsNextFrame() const { return held.index() == 0; }

    /// `T` is one of the waits, `AsyncOperationPtr` or `SequencePtr`; null when something else was yielded.
    template <class T>
    const T* TryAs() const {
        return std::get_if<T>(&held);
    }

    /// Empty for the next frame.
    std::string ToString() const;

private:
    template <class Pointer>
    void hold(Pointer pointer) {
        if (pointer) held.emplace<Pointer>(std::move(pointer));
    }

    std::variant<WaitForNextFrame, WaitForEndOfFrame, WaitForSeconds, WaitForRealSeconds, AsyncOperationPtr,
                 SequencePtr>
        held;
};

/// Work done a step at a time. The engine steps one for a component; wrappers step one by hand, and may pass on or
/// drop what it yields: nothing yielded runs by itself.
class Sequence {
public:
    virtual ~Sequence() = default;

    /// Runs the next step; false when the sequence has ended.
    virtual bool MoveNext() = 0;
    /// What the last step yielded.
    virtual Yield Current() const = 0;
    /// True once no step is left, when the sequence can tell. Yielding such a sequence costs one frame.
    virtual bool HasEnded() const { return false; }
    /// The engine will give no further step, because the routine was stopped or something it yielded threw.
    /// The sequence lets go of its work now, so that its destructors run even while someone still holds it.
    virtual void Abandon() {}
    virtual std::string ToString() const;
};

}  // namespace kvr::engine
