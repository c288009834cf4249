#pragma once

#include <exception>
#include <memory>
#include <string>

#include "engine/routines/sequence.h"

namespace kvr::commands {

/// Steps a sequence so that an exception from it, or from any sequence that it yields, ends only this one instead of
/// the whole routine. The exception is logged, unless the owner of the guard throws it on itself. Stepping an absent
/// sequence fails in the same way.
class GuardedSequence final : public engine::Sequence {
public:
    explicit GuardedSequence(engine::SequencePtr work, bool logsErrors = true)
        : work(std::move(work)), logsErrors(logsErrors) {}

    /// When the yield is a sequence that the engine would run, puts a guard in its place and answers that guard.
    static std::shared_ptr<GuardedSequence> Protect(engine::Yield& yield, bool logsErrors = true);

    /// What ended the work, if it was an exception.
    std::exception_ptr Error() const { return error; }
    /// For an owner that will step this guard no further: what the sequences that it has yielded, or yields in the
    /// step under way, throw is logged from now on where it is caught. What the work itself throws is still the
    /// owner's to throw.
    void LogErrors();

    bool MoveNext() override;
    engine::Yield Current() const override { return current; }
    void Abandon() override {
        if (work) work->Abandon();
    }
    std::string ToString() const override { return work ? work->ToString() : ""; }

private:
    engine::SequencePtr work;
    engine::Yield current;
    std::shared_ptr<GuardedSequence> nested;
    std::exception_ptr error;
    bool logsErrors;
    bool yieldsLogErrors = false;
};

}  // namespace kvr::commands
