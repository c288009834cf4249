#pragma once

#include <array>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "engine/drawing/gpu/programs.h"
#include "engine/maths/vector.h"

namespace kvr::engine {

class WorkerContext;
class Worker;

/// Links the shader programs on worker threads from the moment the window opens, so that this overlaps what the main
/// thread does before its first frame. The driver compiles a program's machine code again for each kind of state that
/// it is first drawn in, and keeps that in its own cache; so each worker also draws once in one of the states that a
/// first screen draws in, and the main thread's draws in them find that code there.
///
/// Each worker has a context of its own, and hands the program over as the driver's binary, which the window's context
/// links again in a millisecond: two contexts that drew with one program at once would race inside the driver.
class ProgramWarmUp {
public:
    /// Main thread, with the window's context current. Starts no worker for a program that an earlier run kept, nor
    /// any when the driver hands out no binaries.
    explicit ProgramWarmUp(const ProgramLinker& linker);
    ProgramWarmUp(const ProgramWarmUp&) = delete;
    ProgramWarmUp& operator=(const ProgramWarmUp&) = delete;
    /// Waits for the workers.
    ~ProgramWarmUp();

    /// The program, in the current context, as a worker linked it or as an earlier run kept it; waits for the worker's
    /// link. Zero when neither holds it, or the driver refuses the binary. Main thread only; each is handed out once.
    unsigned Take(bool shaped);
    /// Whether a worker still draws with the program in one of a first screen's states. The driver's code for that
    /// state is in its cache only once the worker is done; a draw in it before then compiles it all over again on the
    /// drawing thread. Main thread only.
    bool IsWarming(bool shaped) const;
    /// Frees the contexts of the workers that are done. Main thread only.
    void FreeFinished();

private:
    struct Running {
        bool shaped = false;
        std::unique_ptr<WorkerContext> context;
        std::shared_ptr<Worker> worker;
    };

    void start(std::unique_ptr<WorkerContext> context, const ProgramLinker& linker, bool shaped, Vector2Int textureSize,
               bool handsOver);

    std::array<std::optional<ProgramCache::Binary>, 2> kept;
    /// None from a worker that could not make its context.
    std::array<std::optional<std::future<std::optional<ProgramCache::Binary>>>, 2> linking;
    std::vector<Running> running;
};

}  // namespace kvr::engine
