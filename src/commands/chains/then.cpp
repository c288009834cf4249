/*
 * Steps one piece of work after another. `ThenSequence` does the switching, `Either` builds a
 * two-way choice on it, and the parallel links append a ready-made group instead.
 */
#include "commands/chains/then.h"

#include <utility>

#include "engine/base/log.h"

namespace kvr::commands {

using namespace engine;

namespace {

DecoratorTo<CommandPtr> thenInSeries(CommandPtr next) {
    // The group is made with the decorator, so applying one decorator to two pieces of work would
    // share the same group.
    return {[next = std::move(next)](SequencePtr work) { return Serial({std::move(work), next}); }};
}

}  // namespace

bool ThenSequence::MoveNext() {
    // Looping starts the next part in the very step in which the first ends; a generator that
    // answers null ends the sequence there.
    while (!HasEnded()) {
        // A copy, because the step may abandon this sequence.
        if (const SequencePtr stepped = part; stepped && stepped->MoveNext()) return true;
        part = nullptr;
        // `next` is emptied before the call, so the generator runs once, and the sequence counts
        // as ended if it throws.
        if (next) part = std::exchange(next, nullptr)();
    }
    return false;
}

void ThenSequence::Abandon() {
    next = nullptr;
    if (const SequencePtr abandoned = std::exchange(part, nullptr)) abandoned->Abandon();
}

std::string ThenSequence::ToString() const {
    return part ? "Then: " + part->ToString() : "Then";
}

Either::Either(SequencePtr command, std::function<bool()> decision, Generator ifTrue, Generator ifFalse)
    : chain(ThenSequence(std::move(command), [=] { return decision() ? ifTrue() : ifFalse(); })) {}

DecoratorTo<CommandPtr> ThenParallel(std::initializer_list<SequencePtr> items) {
    return thenInSeries(Parallel(items));
}

DecoratorTo<CommandPtr> ThenParallel(std::vector<CommandPtr> commands) {
    return thenInSeries(Parallel(std::move(commands)));
}

DecoratorTo<CommandPtr> ThenParallel(ExecuteParallel::Source commands) {
    return thenInSeries(Parallel(std::move(commands)));
}

DecoratorTo<SequencePtr> ThenLog(std::string message, bool loggingEnabled) {
    return {[=](SequencePtr work) { return loggingEnabled ? work | Then([message] { Log::Info(message); }) : work; }};
}

}  // namespace kvr::commands
