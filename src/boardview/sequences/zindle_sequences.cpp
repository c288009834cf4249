/*
 * Turns a sequence name and its children into a command that can be played. The factory tries the
 * registered kinds first and falls back to a generic sequence. When a sequence executes, its kind
 * may rearrange the children through a builder, and one runner, given the sequence's name, plays
 * the result. The parallel kind replaces that step and leaves the builder out.
 */
#include "boardview/sequences/zindle_sequences.h"

#include "boardview/sequences/sequence_runner.h"
#include "commands/blocks/groups.h"
#include "commands/runners/command_util.h"

namespace kvr::boardview {

using commands::CommandPtr;

void ZindleSequence::Describe(engine::Type<ZindleSequence>& type) {
    type.Base<match::SequenceCommand>().Named("wux.src.match.sequences.ZindleSequence");
}

void GenericSequence::Describe(engine::Type<GenericSequence>& type) {
    type.Base<ZindleSequence>().Named("wux.src.match.sequences.GenericSequence");
}

void PassToPlayerSequence::Describe(engine::Type<PassToPlayerSequence>& type) {
    type.Base<ZindleSequence>().Named("wux.src.match.sequences.tambleCommands.PassToPlayerSequence");
}

void RunParallelSequence::Describe(engine::Type<RunParallelSequence>& type) {
    type.Base<ZindleSequence>().Named("tamble.RunParallelSequence");
}

void NoopSequence::Describe(engine::Type<NoopSequence>& type) {
    type.Base<match::SequenceCommand>().Named("wux.src.match.sequences.NoopSequence");
}

engine::Routine ZindleSequence::executeSequence() {
    SequenceBuilder builder(Sequence());
    build(builder);
    co_yield commands::CommandUtil::Execute(std::make_shared<ParseAndRunSequenceCommand>(builder.Sequence(), Name()));
}

engine::Routine RunParallelSequence::executeSequence() {
    std::vector<CommandPtr> parallel;
    std::vector<CommandPtr> rest;
    // Sorts by type: a `GenericSequence` counts as nested, while a `NoopSequence` does not derive
    // from `ZindleSequence` and joins the rest. Children S1, c1, S2, c2, with S1 and S2 nested,
    // give three branches: S1, S2 and one runner for c1 and c2.
    for (const CommandPtr& child : Sequence()) {
        (dynamic_cast<const ZindleSequence*>(child.get()) ? parallel : rest).push_back(child);
    }
    if (!rest.empty()) parallel.push_back(std::make_shared<ParseAndRunSequenceCommand>(std::move(rest), Name()));
    co_yield commands::Parallel(std::move(parallel));
}

match::SequenceCommandPtr ZindleSequenceCommands::create(std::optional<core::SequenceID> id, const std::string& name,
                                                         std::vector<CommandPtr> children, bool /*isRoot*/) {
    // The children are moved only in the fallback, which still needs them when the lookup finds
    // nothing.
    if (match::SequenceCommandPtr registered = GetCommand(id, name, children)) return registered;
    return generic(id, name, std::move(children));
}

match::SequenceCommandPtr ZindleSequenceCommands::generic(std::optional<core::SequenceID> id, const std::string& name,
                                                          std::vector<CommandPtr> children) {
    return std::make_shared<GenericSequence>(id, name, std::move(children));
}

}  // namespace kvr::boardview
