#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/base/command.h"
#include "engine/routines/scheduler.h"

namespace kvr::boardview {

/// Rearranges the children of a sequence before they play. Each
/// operation edits the working list and returns the builder, so that calls chain:
///
///     builder.Prepend(hidePrompt()).AddAfterAll<ZindleEntityMovedCommand>([] { return playThud(); });
///
/// What an operation adds is any step sequence, kept as a command. A builder is a function that returns a sequence or
/// null, and may take the command that it stands beside, as the class the operation names, or nothing; null adds
/// nothing. `First` and `All` read the children as received, whatever the working list has become.
class SequenceBuilder {
public:
    using CommandPtr = commands::CommandPtr;
    using Commands = std::vector<CommandPtr>;
    using Predicate = std::function<bool(const CommandPtr&)>;
    /// Gives the sequence to put beside a command; null for none.
    using Builder = std::function<engine::SequencePtr(const CommandPtr&)>;
    /// Gives what takes a command's place; the command itself, or null, leaves it as it is.
    using Replace = std::function<engine::SequencePtr(const CommandPtr&)>;

    explicit SequenceBuilder(Commands children) : originalSequence(children), sequence(std::move(children)) {}

    SequenceBuilder& Prepend(engine::SequencePtr routine);
    SequenceBuilder& Prepend(std::function<void()> action);
    SequenceBuilder& Append(engine::SequencePtr routine);
    SequenceBuilder& Append(std::function<void()> action);

    /// The working list becomes the one sequence that the builder makes of it, or nothing for null.
    SequenceBuilder& WrapEverything(const std::function<engine::SequencePtr(const Commands&)>& builder);

    SequenceBuilder& WrapAll(auto replace) { return wrap(replacing<commands::Command>(replace), Which::All); }
    /// The first command that `replace` changes is replaced; those before it and after it stay.
    SequenceBuilder& WrapFirst(auto replace) { return wrap(replacing<commands::Command>(replace), Which::First); }
    SequenceBuilder& WrapLast(auto replace) { return wrap(replacing<commands::Command>(replace), Which::Last); }
    /// The same, offering only the commands that are an `M`.
    template <class M>
    SequenceBuilder& WrapAll(auto replace) {
        return wrap(replacing<M>(replace), Which::All);
    }
    template <class M>
    SequenceBuilder& WrapFirst(auto replace) {
        return wrap(replacing<M>(replace), Which::First);
    }
    template <class M>
    SequenceBuilder& WrapLast(auto replace) {
        return wrap(replacing<M>(replace), Which::Last);
    }

    /// Stable: equal keys keep their order.
    SequenceBuilder& SortBy(const std::function<int(const CommandPtr&)>& key);
    SequenceBuilder& SortByDescending(const std::function<int(const CommandPtr&)>& key);

    SequenceBuilder& BookendAll(auto before, Predicate predicate, auto after) {
        return bookend(building<commands::Command>(before), std::move(predicate), building<commands::Command>(after),
                       false);
    }
    SequenceBuilder& BookendFirst(auto before, Predicate predicate, auto after) {
        return bookend(building<commands::Command>(before), std::move(predicate), building<commands::Command>(after),
                       true);
    }
    template <class M>
    SequenceBuilder& BookendAll(auto before, auto after) {
        return bookend(building<M>(before), isA<M>(), building<M>(after), false);
    }
    template <class M>
    SequenceBuilder& BookendFirst(auto before, auto after) {
        return bookend(building<M>(before), isA<M>(), building<M>(after), true);
    }

    SequenceBuilder& AddAfterAll(Predicate predicate, auto after) {
        return bookend(nullptr, std::move(predicate), building<commands::Command>(after), false);
    }
    SequenceBuilder& AddAfterFirst(Predicate predicate, auto after) {
        return bookend(nullptr, std::move(predicate), building<commands::Command>(after), true);
    }
    SequenceBuilder& AddBeforeAll(auto before, Predicate predicate) {
        return bookend(building<commands::Command>(before), std::move(predicate), nullptr, false);
    }
    template <class M>
    SequenceBuilder& AddAfterAll(auto after) {
        return bookend(nullptr, isA<M>(), building<M>(after), false);
    }
    template <class M>
    SequenceBuilder& AddAfterFirst(auto after) {
        return bookend(nullptr, isA<M>(), building<M>(after), true);
    }
    template <class M>
    SequenceBuilder& AddBeforeAll(auto before) {
        return bookend(building<M>(before), isA<M>(), nullptr, false);
    }

    /// The first child, as received, that is an `M`; null when none is.
    template <class M>
    std::shared_ptr<M> First() const {
        for (const CommandPtr& command : originalSequence) {
            if (auto typed = std::dynamic_pointer_cast<M>(command)) return typed;
        }
        return nullptr;
    }
    /// Every child, as received, that is an `M`, in order.
    template <class M>
    std::vector<std::shared_ptr<M>> All() const {
        std::vector<std::shared_ptr<M>> found;
        for (const CommandPtr& command : originalSequence) {
            if (auto typed = std::dynamic_pointer_cast<M>(command)) found.push_back(std::move(typed));
        }
        return found;
    }

    /// Runs the working list on the command executor, each command once the one before it has finished.
    engine::Routine runInSeries() const;
    /// Starts `runInSeries` on the command executor.
    engine::RoutineHandle Execute() const;

    const Commands& Sequence() const { return sequence; }
    const Commands& OriginalSequence() const { return originalSequence; }
    auto begin() const { return sequence.begin(); }
    auto end() const { return sequence.end(); }
    /// The class names of the working list, joined by ", ".
    std::string ToString() const;

private:
    enum class Which { All, First, Last };

    template <class M>
    static Predicate isA() {
        return [](const CommandPtr& command) { return dynamic_cast<const M*>(command.get()) != nullptr; };
    }
    /// A builder of any accepted form, as one that takes the command.
    template <class M, class F>
    static Builder building(F builder) {
        return [builder = std::move(builder)](const CommandPtr& command) mutable -> engine::SequencePtr {
            if constexpr (std::invocable<F&, const std::shared_ptr<M>&>) {
                return builder(std::dynamic_pointer_cast<M>(command));
            } else {
                return builder();
            }
        };
    }
    /// Leaves the commands that are not an `M` as they are.
    template <class M, class F>
    static Replace replacing(F replace) {
        return [replace = std::move(replace)](const CommandPtr& command) mutable -> engine::SequencePtr {
            auto typed = std::dynamic_pointer_cast<M>(command);
            if (!typed) return command;
            return replace(std::move(typed));
        };
    }

    SequenceBuilder& wrap(const Replace& replace, Which which);
    SequenceBuilder& bookend(const Builder& before, const Predicate& predicate, const Builder& after, bool firstOnly);

    const Commands originalSequence;
    Commands sequence;
};

}  // namespace kvr::boardview
