#pragma once

#include <exception>
#include <memory>
#include <string>

#include "engine/routines/sequence.h"

namespace kvr::commands {

/// Steps a sequence so that an exception from it, or from any sequence that it yields, is logged and ends only this
/// one instead of the whole routine.
class GuardedSequence final : public engine::Sequence {
public:
    explicit GuardedSequence(engine::SequencePtr work) : work(std::move(work)) {}

    /// When the yield is a sequence that the engine would run, puts a guard in its place and answers that guard.
    static std::shared_ptr<GuardedSequence> Protect(engine::Yield& yield);

    /// What ended the work, if it was an exception.
    std::exception_ptr Error() const { return error; }

    bool MoveNext() override;
    engine::Yield Current() const override { return current; }
    void Abandon() override { work->Abandon(); }
    std::string ToString() const override { return work->ToString(); }

private:
    engine::SequencePtr work;
    engine::Yield current;
    std::shared_ptr<GuardedSequence> nested;
    std::exception_ptr error;
};

}  // namespace kvr::commands
