/*
 * Catches what a sequence throws and ends it there. A sequence that it yields is replaced by a
 * guard of its own, kept in nested, whose error is picked up at the next step, so a failure
 * travels outward one guard at a time.
 */
#include "commands/base/guarded_sequence.h"

#include "engine/base/exceptions.h"
#include "engine/base/log.h"

namespace kvr::commands {

using namespace engine;

std::shared_ptr<GuardedSequence> GuardedSequence::Protect(Yield& yield, bool logsErrors) {
    const auto* sequence = yield.TryAs<SequencePtr>();
    if (!sequence || (*sequence)->HasEnded()) return nullptr;
    auto guard = std::make_shared<GuardedSequence>(*sequence, logsErrors);
    yield = guard;
    return guard;
}

void GuardedSequence::LogErrors() {
    yieldsLogErrors = true;
    if (!nested) return;
    // Its error would have reached this guard at the next step, which no longer comes.
    nested->logsErrors = true;
    nested->LogErrors();
}

bool GuardedSequence::MoveNext() {
    // After a nested failure the work is abandoned without being resumed. The error is not logged
    // again here, as that was up to the guard that caught it.
    if (nested) error = nested->error;
    try {
        if (!error) {
            if (!work) throw ArgumentNullException("work");
            if (!work->MoveNext()) return false;
            current = work->Current();
            nested = Protect(current, logsErrors || yieldsLogErrors);
            return true;
        }
    } catch (...) {
        error = std::current_exception();
        if (logsErrors) Log::CurrentException();
    }
    Abandon();
    return false;
}

}  // namespace kvr::commands
