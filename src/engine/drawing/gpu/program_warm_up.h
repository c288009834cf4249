#pragma once

#include <array>
#include <atomic>
#include <future>
#include <memory>
#include <optional>

#include "engine/drawing/gpu/programs.h"

namespace kvr::engine {

class WorkerContext;
class Worker;

/// Links the shader programs on a worker thread from the moment the window opens, so that this overlaps what the main
/// thread does before its first frame. The driver compiles a program's machine code again for each kind of state that
/// it is first drawn in, and keeps that in its own cache; so the worker also draws once in each of the states that a
/// first screen draws in, and the main thread's draws in them find that code there. Once both programs are warmed for
/// a first screen, it draws them in the states that come later, which no frame waits for.
///
/// The worker warms one program after the other, the one that a first screen needs first: on a busy machine a
/// program that nobody waits for yet would take time from the one that the first frame waits for, and in one context
/// the driver makes the code that all draws share only once.
///
/// The worker has a context of its own, and hands each program over as the driver's binary, which the window's context
/// links again in a millisecond: two contexts that drew with one program at once would race inside the driver.
class ProgramWarmUp {
public:
    /// Main thread, with the window's context current. Starts no worker when the driver hands out no binaries, and
    /// warms no program that an earlier run kept.
    explicit ProgramWarmUp(const ProgramLinker& linker);
    ProgramWarmUp(const ProgramWarmUp&) = delete;
    ProgramWarmUp& operator=(const ProgramWarmUp&) = delete;
    /// Waits for the worker.
    ~ProgramWarmUp();

    /// The program, in the current context, as the worker linked it or as an earlier run kept it; waits for the
    /// worker's link. Zero when neither holds it, or the driver refuses the binary. Main thread only; each is handed
    /// out once.
    unsigned Take(bool shaped);
    /// Whether the worker has yet to draw with the program in each of a first screen's states. The driver's code for
    /// a state is in its cache only once the worker has drawn in it; a draw in it before then compiles it all over
    /// again on the drawing thread. Main thread only.
    bool IsWarming(bool shaped) const;
    /// Frees the worker's context once it is done. Main thread only.
    void FreeFinished();

private:
    /// What the worker and the main thread share.
    struct Progress {
        std::array<std::atomic<bool>, 2> warming{};
    };

    void start(std::unique_ptr<WorkerContext> context, const ProgramLinker& linker);

    std::array<std::optional<ProgramCache::Binary>, 2> kept;
    /// None from a worker that could not make its context.
    std::array<std::optional<std::future<std::optional<ProgramCache::Binary>>>, 2> linking;
    std::shared_ptr<Progress> progress = std::make_shared<Progress>();
    std::unique_ptr<WorkerContext> context;
    std::shared_ptr<Worker> worker;
};

}  // namespace kvr::engine
