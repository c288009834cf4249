#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/routines/sequence.h"

namespace kvr::engine {

/// The engine's stepping of one sequence, and of those that it yields. Yield its handle to wait for its end.
class RunningRoutine final : public AsyncOperation {
public:
    explicit RunningRoutine(SequencePtr sequence);

    /// Ended, stopped or failed.
    bool IsDone() const override { return done; }
    /// A step threw; the exception has been logged.
    bool Failed() const { return failed; }
    bool Runs(const SequencePtr& sequence) const { return !stack.empty() && stack.front() == sequence; }

    /// From inside the routine's own step, the rest of that step still runs.
    void Stop();

private:
    friend class Scheduler;
    enum class Wait { Frame, EndOfFrame, Seconds, RealSeconds, Operation };

    void resume();
    /// False when the routine goes on within this frame.
    bool beginWait(const Yield& yield);
    void abandon();

    std::vector<SequencePtr> stack;
    Wait wait = Wait::Frame;
    float deadline = 0;
    AsyncOperationPtr awaited;
    int lastFrame = 0;
    bool stepping = false;
    bool done = false;
    bool failed = false;
};

using RoutineHandle = std::shared_ptr<RunningRoutine>;

/// Resumes routines in the order in which they were started. Components reach it through `StartRoutine`.
class Scheduler {
public:
    static Scheduler& Get();
    ~Scheduler() { StopAll(); }

    /// Takes the first step inside this call.
    void Start(const RoutineHandle& routine);
    void ResumeDue();
    void ResumeAtEndOfFrame();
    /// Real seconds from now until the first routine that waits for a clock falls due; none while no routine does,
    /// or while scaled time stands still.
    std::optional<float> SecondsUntilDue() const;
    void StopAll();

private:
    /// True when any routine was resumed.
    bool resumeWhere(auto isDue);

    std::vector<RoutineHandle> routines;
};

}  // namespace kvr::engine
