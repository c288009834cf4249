#include "core/routines/command_util.h"

#include <functional>

#include "core/logging/debug.h"
#include "engine/base/global.h"
#include "engine/routines/main_thread.h"

namespace kvr::core::CommandUtil {

using namespace engine;

namespace {

constexpr float stepSeconds = 0.01F;
constexpr float pauseSeconds = 0.1F;

struct Runner {
    bool paused = false;
};

struct Run {
    void Step() const {
        try {
            if (routine->MoveNext()) return ResumeAfter(stepSeconds);
        } catch (...) {
            return ended(std::current_exception());
        }
        ended(nullptr);
    }

    void ResumeAfter(float seconds) const {
        PostAfter(seconds, [run = *this] { Paused() ? run.ResumeAfter(pauseSeconds) : run.Step(); });
    }

    SequencePtr routine;
    std::function<void(std::exception_ptr failure)> ended;
};

}  // namespace

bool Paused() {
    return Global<Runner>::Get().paused;
}

void SetPaused(bool paused) {
    Global<Runner>::Get().paused = paused;
}

Task<> RunCoroutine(SequencePtr routine) {
    if (!routine) throw ArgumentNullException("routine");
    const Task<> task;
    Run{std::move(routine), [task](std::exception_ptr failure) { failure ? task.Fail(failure) : task.Complete(); }}
        .Step();
    return task;
}

void Execute(SequencePtr routine) {
    if (!routine) throw ArgumentNullException("routine");
    const auto logFailure = [](std::exception_ptr failure) {
        if (failure) Debug::LogException(failure);
    };
    Run{std::move(routine), logFailure}.Step();
}

}  // namespace kvr::core::CommandUtil
