/*
 * Makes the board's sequence classes known to the type registry, the match consumer and the
 * sequence table, in one call that may be repeated.
 */
#include "boardview/sequences/register_types.h"

#include "boardview/sequences/sequence_runner.h"
#include "boardview/sequences/zindle_sequences.h"
#include "engine/base/global.h"
#include "engine/types/type_registry.h"
#include "match/consumer/match_message_consumer.h"

namespace kvr::boardview {

namespace {

/// The sequence table takes each name once for each engine.
struct SequencesRegistered {
    bool done = false;
};

}  // namespace

void RegisterSequenceTypes() {
    engine::Types::Register<ZindleSequence, GenericSequence, PassToPlayerSequence, RunParallelSequence, NoopSequence,
                            ParseAndRunSequenceCommand, ParseAndRunParallelCommand>();
    match::WuxMatchMessageConsumer::SetDefaultSequencesParser(
        [] { return std::make_shared<ZindleSequenceCommands>(); });
    // The exchange yields the old flag: false on the first call, which goes on to fill the table,
    // and true on later ones, which return here.
    if (std::exchange(engine::Global<SequencesRegistered>::Get().done, true)) return;
    match::SequenceCommands::Register<PassToPlayerSequence>({"PassToPlayer"});
    match::SequenceCommands::Register<RunParallelSequence>({"RunParallel"});
}

}  // namespace kvr::boardview
