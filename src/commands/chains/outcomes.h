#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>

#include "commands/base/decorator.h"
#include "commands/failures/outcome_commands.h"

// Chaining by outcome. The first failure skips every later `ThenMaybe` and reaches the next `OrElse`; each of these
// links turns an exception from what stands to its left into a failure.
//
//     request | ThenMaybe([](Request& done) { return load(done.Reply()); })
//             | InterruptAfter(30)
//             | OrElse([this](const ErrorInfo& failure) { showError(failure); })
namespace kvr::commands {

/// The untyped half of the decorators below.
namespace Outcomes {

/// Runs the work, if any, and reports success whatever the work reports.
FailablePtr AsSuccess(engine::SequencePtr work);
FailableCommandPtr OnSuccess(FailablePtr receiver, std::function<FailablePtr()> next);
FailableCommandPtr OnFailure(FailablePtr receiver, std::function<FailablePtr(const core::ErrorInfo&)> fallback);

/// Only work whose static type is failable has a say in a chain's outcome.
template <class T>
FailablePtr Counted(std::shared_ptr<T> work) {
    if constexpr (std::derived_from<T, IFailable>) {
        return work;
    } else {
        return AsSuccess(std::move(work));
    }
}

template <class T>
FailablePtr Require(std::shared_ptr<T> receiver) {
    static_assert(std::derived_from<T, IFailable>,
                  "This link needs a receiver with an outcome: put WithExceptionHandling or Validate before it.");
    return receiver;
}

}  // namespace Outcomes

/// See `ExceptionHandledCommand`.
DecoratorTo<FailableCommandPtr> WithExceptionHandling();

/// Goes on, as `Then` does, only after success. The outcome is the receiver's failure, or that of a failable
/// continuation; a continuation of any other type, a `CommandPtr` too, counts as success.
template <class Next>
auto ThenMaybe(Next&& next) {
    return Decorator{[next = Continuation::Hold(std::forward<Next>(next))](auto receiver) {
        return Outcomes::OnSuccess(Outcomes::Require(receiver), [begin = Continuation::Bind(next, receiver)]() mutable {
            return Outcomes::Counted(begin());
        });
    }};
}

/// Goes on only after a failure, which a function may take as its argument. The failure then counts as handled:
/// the outcome is success, unless a function answers a failable command, whose outcome it is then.
template <class Fallback>
auto OrElse(Fallback&& fallback) {
    return Decorator{[fallback = Continuation::Hold(std::forward<Fallback>(fallback))](auto receiver) {
        return Outcomes::OnFailure(Outcomes::Require(receiver), [fallback](const core::ErrorInfo& failure) mutable {
            auto work = Continuation::Begin(fallback, std::make_shared<const core::ErrorInfo>(failure));
            return Work<Fallback> ? Outcomes::AsSuccess(work) : Outcomes::Counted(work);
        });
    }};
}

/// Hands a failure to an `IHandleErrorInfo`, given as a `Ref` or a shared pointer.
template <class HandlerPointer>
auto OrHandleError(HandlerPointer handler) {
    return OrElse([handler](const core::ErrorInfo& failure) { handler->Handle(failure); });
}

/// Gives the work the outcome that the validator answers for it, whenever that is read.
template <class Function>
auto Validate(Function validator) {
    return Decorator{[validator = std::move(validator)](auto receiver) -> FailableCommandPtr {
        return std::make_shared<Validator>(receiver, Continuation::BindQuery(validator, receiver));
    }};
}

/// The same, but the receiver's own failure comes first.
template <class Function>
auto AndValidate(Function validator) {
    return Decorator{[validator = std::move(validator)](auto receiver) {
        return receiver | Validate([failable = Outcomes::Require(receiver),
                                    validate = Continuation::BindQuery(validator, receiver)]() mutable {
                   return failable->Status().Failed() ? failable->Status() : core::ErrorInfo(validate());
               });
    }};
}

/// `ThenLog` that keeps the receiver's outcome; it logs after a failure too.
Decorator<std::function<FailablePtr(FailablePtr)>> ThenMaybeLog(std::string message, bool loggingEnabled = true);

}  // namespace kvr::commands
