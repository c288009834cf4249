#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "commands/base/command.h"
#include "commands/base/decorator.h"
#include "commands/blocks/groups.h"
#include "commands/blocks/leaves.h"

namespace kvr::commands {

/// Answers the work to go on with, or none.
using Generator = std::function<engine::SequencePtr()>;

/// Steps one sequence and then, from the step in which that ends, the one that the generator answers.
/// Either may be absent. It is no command and has no outcome.
class ThenSequence final : public engine::Sequence {
public:
    ThenSequence(engine::SequencePtr first, Generator next) : part(std::move(first)), next(std::move(next)) {}

    bool MoveNext() override;
    engine::Yield Current() const override { return part ? part->Current() : engine::Yield(); }
    bool HasEnded() const override { return !part && !next; }
    void Abandon() override;
    std::string ToString() const override;

private:
    engine::SequencePtr part;
    Generator next;
};

/// Steps its command, then the branch that the decision picks.
class Either final : public Command {
public:
    Either(engine::SequencePtr command, std::function<bool()> decision, Generator ifTrue, Generator ifFalse);

private:
    engine::Routine execute() override { return stepThrough(chain); }

    engine::SequencePtr chain;
};

namespace Continuation {

/// A held continuation that answers nothing.
template <class Next, class Subject>
concept Callback =
    !Work<Next&> &&
    std::is_void_v<decltype(Call(std::declval<Next&>(), std::declval<const std::shared_ptr<Subject>&>()))>;

/// The command that calls a callback once, with the finished receiver; it is described by the callback.
template <class Next, class Subject>
CommandPtr Action(Next next, std::shared_ptr<Subject> subject) {
    return AtomicAction([next = std::move(next), subject = std::move(subject)]() mutable { Call(next, subject); },
                        typeid(Next));
}

/// As `Bind`, except that a callback's turn makes the command that calls it.
template <class Next, class Subject>
Generator Branch(Next next, std::shared_ptr<Subject> subject) {
    if constexpr (Callback<Next, Subject>) {
        return [next = std::move(next), subject = std::move(subject)]() -> engine::SequencePtr {
            return Action(next, subject);
        };
    } else {
        return Bind(std::move(next), std::move(subject));
    }
}

}  // namespace Continuation

/// `work | Then(next)` goes on with work, a callback or a generator (see `Continuation`), whatever the outcome:
///
///     request | Then([](Request& done) { return show(done.Reply()); }) | Then([this] { close(); })
///
/// A callback's command is made with the chain, so that it is listed among the commands from then on.
template <class Next>
auto Then(Next&& next) {
    return Decorator{[next = Continuation::Hold(std::forward<Next>(next))](auto receiver) -> engine::SequencePtr {
        using Subject = typename decltype(receiver)::element_type;
        if constexpr (Continuation::Callback<decltype(next), Subject>) {
            return std::make_shared<ThenSequence>(
                receiver, [action = Continuation::Action(next, receiver)] { return engine::SequencePtr(action); });
        } else {
            return std::make_shared<ThenSequence>(receiver, Continuation::Bind(next, receiver));
        }
    }};
}

/// Goes on in one of two ways, by what the predicate says of the finished receiver.
template <class Predicate, class IfTrue, class IfFalse>
auto ThenEither(Predicate either, IfTrue&& ifTrue, IfFalse&& ifFalse) {
    using namespace Continuation;
    return Decorator{[either = std::move(either), ifTrue = Hold(std::forward<IfTrue>(ifTrue)),
                      ifFalse = Hold(std::forward<IfFalse>(ifFalse))](auto receiver) -> CommandPtr {
        return std::make_shared<Either>(receiver, BindQuery(either, receiver), Branch(ifTrue, receiver),
                                        Branch(ifFalse, receiver));
    }};
}

/// Goes on only when the predicate holds for the finished receiver; otherwise it ends with the receiver.
/// The result is no command.
template <class Predicate, class Next>
auto Then(Predicate either, Next&& next) {
    using namespace Continuation;
    return Decorator{
        [either = std::move(either), next = Hold(std::forward<Next>(next))](auto receiver) -> engine::SequencePtr {
            return std::make_shared<ThenSequence>(
                receiver, [holds = BindQuery(either, receiver), branch = Branch(next, receiver)]() mutable {
                    return holds() ? branch() : nullptr;
                });
        }};
}

/// Goes on with all of these side by side.
DecoratorTo<CommandPtr> ThenParallel(std::initializer_list<engine::SequencePtr> items);
DecoratorTo<CommandPtr> ThenParallel(std::vector<CommandPtr> commands);
/// The source is read when the parallel starts, once the receiver has ended.
DecoratorTo<CommandPtr> ThenParallel(ExecuteParallel::Source commands);

/// Logs the message once the receiver has ended. With logging off, the result is the receiver itself.
DecoratorTo<engine::SequencePtr> ThenLog(std::string message, bool loggingEnabled = true);

}  // namespace kvr::commands
