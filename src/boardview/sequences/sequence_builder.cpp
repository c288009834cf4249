/*
 * Edits a working list of commands and then plays it in order. Insertions, replacements, sorting
 * and bookends all change that one list, so the order of the calls decides what a later call sees.
 * Playing takes a copy of the list as it stands at that moment.
 */
#include "boardview/sequences/sequence_builder.h"

#include <algorithm>
#include <ranges>

#include "commands/blocks/leaves.h"
#include "commands/runners/command_util.h"
#include "engine/types/type_info.h"

namespace kvr::boardview {

using commands::CommandPtr;

namespace {

// The list is taken by value so that the coroutine owns it; the builder may be edited or destroyed
// while the commands still run.
engine::Routine runEachInTurn(std::vector<CommandPtr> commands) {
    for (const CommandPtr& command : commands) co_yield commands::CommandUtil::Execute(command);
}

}  // namespace

SequenceBuilder& SequenceBuilder::Prepend(engine::SequencePtr routine) {
    // Later calls land in front of earlier ones: prepending a and then b plays b, a.
    sequence.insert(sequence.begin(), commands::AsCommand(std::move(routine)));
    return *this;
}

SequenceBuilder& SequenceBuilder::Prepend(std::function<void()> action) {
    return Prepend(commands::AtomicAction(std::move(action)));
}

SequenceBuilder& SequenceBuilder::Append(engine::SequencePtr routine) {
    sequence.push_back(commands::AsCommand(std::move(routine)));
    return *this;
}

SequenceBuilder& SequenceBuilder::Append(std::function<void()> action) {
    return Append(commands::AtomicAction(std::move(action)));
}

SequenceBuilder& SequenceBuilder::WrapEverything(const std::function<engine::SequencePtr(const Commands&)>& builder) {
    // The callback sees the live list, which is cleared right after, so it must copy whatever
    // commands it keeps.
    engine::SequencePtr wrapped = builder(sequence);
    sequence.clear();
    if (wrapped) sequence.push_back(commands::AsCommand(std::move(wrapped)));
    return *this;
}

SequenceBuilder& SequenceBuilder::wrap(const Replace& replace, Which which) {
    // Returns whether the command was replaced.
    const auto replaceOne = [&](CommandPtr& command) {
        engine::SequencePtr replacement = replace(command);
        // Getting the same command back counts as no replacement. The typed wrappers rely on this:
        // they return a command of another class unchanged, and the search for the first or last
        // match moves on.
        if (!replacement || replacement == command) return false;
        command = commands::AsCommand(std::move(replacement));
        return true;
    };
    switch (which) {
        case Which::All:
            std::ranges::for_each(sequence, replaceOne);
            break;
        case Which::First:
            // The search is run for its side effect: it stops as soon as replaceOne reports a
            // change, and its result is not needed.
            std::ranges::find_if(sequence, replaceOne);
            break;
        case Which::Last:
            // Walks from the back, so an earlier command is offered only when the later ones were
            // declined.
            std::ranges::find_if(sequence | std::views::reverse, replaceOne);
            break;
    }
    return *this;
}

SequenceBuilder& SequenceBuilder::SortBy(const std::function<int(const CommandPtr&)>& key) {
    std::ranges::stable_sort(sequence, std::less(), key);
    return *this;
}

SequenceBuilder& SequenceBuilder::SortByDescending(const std::function<int(const CommandPtr&)>& key) {
    // This is not SortBy reversed: with keys 1, 2, 2 both 2s move ahead of the 1, and the first 2
    // stays before the second.
    std::ranges::stable_sort(sequence, std::greater(), key);
    return *this;
}

// Builds a new list, so added commands are never tested themselves. With firstOnly, [M, X, M]
// becomes [before, M, after, X, M].
SequenceBuilder& SequenceBuilder::bookend(const Builder& before, const Predicate& predicate, const Builder& after,
                                          bool firstOnly) {
    Commands edited;
    edited.reserve(sequence.size());
    bool done = false;
    const auto add = [&](const Builder& builder, const CommandPtr& command) {
        if (!builder) return;
        if (engine::SequencePtr added = builder(command)) edited.push_back(commands::AsCommand(std::move(added)));
    };
    for (const CommandPtr& command : sequence) {
        const bool around = !done && predicate(command);
        if (around) add(before, command);
        edited.push_back(command);
        if (around) add(after, command);
        // A match uses up firstOnly even if both builders returned null for it. From then on the
        // predicate is not called again.
        done = done || (around && firstOnly);
    }
    sequence = std::move(edited);
    return *this;
}

engine::Routine SequenceBuilder::runInSeries() const {
    return runEachInTurn(sequence);
}

engine::RoutineHandle SequenceBuilder::Execute() const {
    return commands::CommandUtil::Execute(runInSeries());
}

std::string SequenceBuilder::ToString() const {
    std::string text;
    for (const CommandPtr& command : sequence) {
        if (!text.empty()) text += ", ";
        text += engine::InstanceOf(*command).type->name;
    }
    return text;
}

}  // namespace kvr::boardview
