#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/routines/sequence.h"

namespace kvr::commands {

/// A command, a routine or a chain.
template <class T>
concept Work = std::convertible_to<T, engine::SequencePtr>;

/// Work as a shared pointer that keeps its class, so that callbacks can read its results.
template <class T>
std::shared_ptr<T> Share(std::shared_ptr<T> work) {
    return work;
}
inline std::shared_ptr<engine::Sequence> Share(engine::SequencePtr work) {
    return work;
}

/// The right side of `work | decorator`, which wraps the work. Nothing runs until the result is stepped.
template <class Wrap>
struct [[nodiscard]] Decorator {
    template <Work Receiver>
    [[nodiscard]] friend auto operator|(Receiver&& receiver, const Decorator& decorator) {
        return decorator.wrap(Share(std::forward<Receiver>(receiver)));
    }

    Wrap wrap;
};

template <class Wrap>
Decorator(Wrap) -> Decorator<Wrap>;

/// A decorator that takes any work and does not need its class.
template <class Result>
using DecoratorTo = Decorator<std::function<Result(engine::SequencePtr)>>;

/// How decorators treat what they are given to go on with, which is one of:
///  - work, made when the chain is built;
///  - a callback, which answers nothing;
///  - a generator, which answers work and is called only when its turn comes.
/// A function takes the finished receiver (by reference or by shared pointer), or nothing.
namespace Continuation {

template <class Next>
auto Hold(Next&& next) {
    if constexpr (Work<Next>) {
        return Share(std::forward<Next>(next));
    } else {
        return std::decay_t<Next>(std::forward<Next>(next));
    }
}

template <class Function, class Subject>
auto Call(Function& function, const std::shared_ptr<Subject>& subject) {
    if constexpr (std::invocable<Function&, Subject&>) {
        return std::invoke(function, *subject);
    } else if constexpr (std::invocable<Function&, const std::shared_ptr<Subject>&>) {
        return function(subject);
    } else {
        static_assert(std::invocable<Function&>, "The function must take the receiver, or nothing.");
        return function();
    }
}

/// Takes a held continuation's turn, and answers the work that is left to step: none after a callback.
template <class Next, class Subject>
auto Begin(Next& next, const std::shared_ptr<Subject>& subject) {
    if constexpr (Work<Next&>) {
        return next;
    } else if constexpr (std::is_void_v<decltype(Call(next, subject))>) {
        Call(next, subject);
        return std::shared_ptr<engine::Sequence>();
    } else {
        static_assert(Work<decltype(Call(next, subject))>, "The function must answer work, or nothing.");
        return Share(Call(next, subject));
    }
}

/// Puts `Begin` off until the answer is called.
template <class Next, class Subject>
auto Bind(Next next, std::shared_ptr<Subject> subject) {
    return [next = std::move(next), subject = std::move(subject)]() mutable { return Begin(next, subject); };
}

/// The same for a function whose answer is a value, such as a predicate.
template <class Function, class Subject>
auto BindQuery(Function function, std::shared_ptr<Subject> subject) {
    return [function = std::move(function), subject = std::move(subject)]() mutable { return Call(function, subject); };
}

}  // namespace Continuation
}  // namespace kvr::commands
