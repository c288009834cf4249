/*
 * Steps running routines and decides when each gets its next step. A `RunningRoutine` keeps a
 * stack of sequences: the top one is stepped, a sequence that it yields is pushed, and one that
 * ends hands control back to the one below within the same frame. Any other yield becomes a
 * `wait`, which `ResumeDue` and `ResumeAtEndOfFrame` test. Stopped and finished routines stay in
 * the list, marked `done`, until `ResumeDue` erases them after its passes, so indices hold during
 * a pass.
 */
#include "engine/routines/scheduler.h"

#include "engine/base/exceptions.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/time/time.h"

namespace kvr::engine {

RunningRoutine::RunningRoutine(SequencePtr sequence) {
    if (!sequence) throw ArgumentNullException("sequence");
    stack.push_back(std::move(sequence));
}

void RunningRoutine::Stop() {
    done = true;
    // Inside a step the stack is still in use, so `resume` abandons it when the step returns.
    if (!stepping) abandon();
}

void RunningRoutine::resume() {
    stepping = true;
    awaited = nullptr;
    lastFrame = Time::FrameCount();
    try {
        while (!done) {
            if (!stack.back()->MoveNext()) {
                stack.pop_back();
                done = done || stack.empty();
            } else if (!done && beginWait(stack.back()->Current())) {
                break;
            }
        }
    } catch (...) {
        // An exception ends the whole stack: the sequences below the one that threw are abandoned
        // and get no chance to catch it.
        done = failed = true;
        Log::CurrentException();
    }
    stepping = false;
    if (done) abandon();
}

bool RunningRoutine::beginWait(const Yield& yield) {
    // This stays in force for an ended sequence or an operation that is already done, so yielding
    // either costs one frame.
    wait = Wait::Frame;
    if (const auto* sequence = yield.TryAs<SequencePtr>(); sequence && !(*sequence)->HasEnded()) {
        stack.push_back(*sequence);
        return false;
    }
    if (const auto* operation = yield.TryAs<AsyncOperationPtr>(); operation && !(*operation)->IsDone()) {
        wait = Wait::Operation;
        awaited = *operation;
    } else if (const auto* scaled = yield.TryAs<WaitForSeconds>()) {
        wait = Wait::Seconds;
        deadline = Time::Now() + scaled->seconds;
    } else if (const auto* real = yield.TryAs<WaitForRealSeconds>()) {
        wait = Wait::RealSeconds;
        deadline = Time::RealSinceStart() + real->seconds;
    } else if (yield.TryAs<WaitForEndOfFrame>()) {
        wait = Wait::EndOfFrame;
    }
    return true;
}

void RunningRoutine::abandon() {
    awaited = nullptr;
    // The stack is emptied first, so that destructors which call back into this routine find
    // nothing left to abandon. Inner sequences go before those that yielded them.
    std::vector<SequencePtr> sequences = std::exchange(stack, {});
    for (; !sequences.empty(); sequences.pop_back()) sequences.back()->Abandon();
}

Scheduler& Scheduler::Get() {
    return Global<Scheduler>::Get();
}

void Scheduler::Start(const RoutineHandle& routine) {
    // Listed before its first step, so routines started within that step come after it.
    routines.push_back(routine);
    routine->resume();
}

bool Scheduler::resumeWhere(auto isDue) {
    bool resumed = false;
    // By index and up to the present end, because a step may start more routines.
    for (std::size_t i = 0, count = routines.size(); i < count; ++i) {
        RunningRoutine& routine = *routines[i];
        // `stepping` is tested before `isDue`: during a step `awaited` is null while `wait` may
        // still say `Operation`.
        if (routine.done || routine.stepping || !isDue(routine)) continue;
        routine.resume();
        resumed = true;
    }
    return resumed;
}

void Scheduler::ResumeDue() {
    using enum RunningRoutine::Wait;
    const int frame = Time::FrameCount();
    const float now = Time::Now();
    const float realNow = Time::RealSinceStart();
    const auto awaitedIsDone = [](RunningRoutine& routine) {
        return routine.wait == Operation && routine.awaited->IsDone();
    };
    bool resumed = resumeWhere([&](RunningRoutine& routine) {
        // A routine already stepped in this frame, by `Start` for instance, waits for the next
        // one.
        if (routine.lastFrame == frame) return false;
        // Written as "not before" so that a deadline that is not a number counts as due instead of
        // waiting for ever.
        if (routine.wait == Seconds) return !(now < routine.deadline);
        if (routine.wait == RealSeconds) return !(realNow < routine.deadline);
        return routine.wait == Frame || awaitedIsDone(routine);
    });
    // A routine that waits for a younger one goes on in the frame in which that one ends.
    while (resumed) {
        // If A, started first, waits for B, the first pass finds B unfinished when it looks at A;
        // once B ends, the next pass resumes A. The loop ends because each resumed routine has
        // this frame as its `lastFrame`.
        resumed =
            resumeWhere([&](RunningRoutine& routine) { return routine.lastFrame != frame && awaitedIsDone(routine); });
    }
    std::erase_if(routines, [](const RoutineHandle& routine) { return routine->done; });
}

void Scheduler::ResumeAtEndOfFrame() {
    // `lastFrame` is not tested, so a routine that yielded `EndOfFrame` earlier in this frame
    // still resumes in it.
    resumeWhere([](RunningRoutine& routine) { return routine.wait == RunningRoutine::Wait::EndOfFrame; });
}

std::optional<float> Scheduler::SecondsUntilDue() const {
    std::optional<float> soonest;
    const auto consider = [&soonest](float seconds) { soonest = std::min(soonest.value_or(seconds), seconds); };
    for (const RoutineHandle& routine : routines) {
        if (routine->done) continue;
        if (routine->wait == RunningRoutine::Wait::RealSeconds) consider(routine->deadline - Time::RealSinceStart());
        // Scaled seconds are turned into real ones: 0.5 s left at a scale of 0.5 takes 1 real
        // second. A scale of zero would divide by zero.
        if (routine->wait == RunningRoutine::Wait::Seconds && Time::Scale() > 0)
            consider((routine->deadline - Time::Now()) / Time::Scale());
    }
    if (soonest) soonest = std::max(0.0F, *soonest);
    return soonest;
}

void Scheduler::StopAll() {
    // Destructors run by `Stop` may start further routines, so this repeats until the list stays
    // empty.
    while (!routines.empty()) {
        for (const RoutineHandle& routine : std::exchange(routines, {})) routine->Stop();
    }
}

}  // namespace kvr::engine
