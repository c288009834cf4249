#include "engine/drawing/gpu/program_warm_up.h"

#include <GLES3/gl3.h>

#include <span>

#include "engine/base/scope_guard.h"
#include "engine/drawing/gpu/gpu.h"
#include "engine/drawing/gpu/texture_cache.h"
#include "engine/drawing/worker_context.h"
#include "engine/routines/main_thread.h"
#include "engine/routines/worker.h"

namespace kvr::engine {
namespace {

/// The states that a program is drawn in, as the driver tells them apart: whether the sides of the texture are powers
/// of two. Those of the atlas and of most pictures are not, so a first screen needs only that state; the other, for a
/// picture that happens to have such sides, is warmed once the first screens' states are.
struct Draws {
    bool shaped = false;
    std::span<const Vector2Int> firstScreen;
    std::span<const Vector2Int> later;
};

/// A first screen draws its panels, text and pictures with the shaped program; the plain one draws meshes, which come
/// later.
constexpr Vector2Int NotPowersOfTwo[] = {{3, 3}};
static_assert(TextureCache::FirstAtlasSide > 1 && TextureCache::FirstAtlasSide % 2 == 1,
              "a first screen's atlas is drawn in the state of sides that are not powers of two");
constexpr Vector2Int PowersOfTwo[] = {{2, 2}};
constexpr Draws InOrderOfNeed[] = {{true, NotPowersOfTwo, PowersOfTwo}, {false, NotPowersOfTwo, PowersOfTwo}};

/// One triangle over the whole of the hidden window, in the state that the main thread draws in.
void drawOnce(unsigned program, bool shaped, Vector2Int textureSize) {
    Gpu gpu([program](bool) { return program; });
    GpuTexture texture(textureSize, /*repeats=*/false);
    texture.Write({0, 0}, Picture(textureSize));
    DrawList list;
    const Color32 white{255, 255, 255, 255};
    const std::uint32_t base = list.AddVertex({.position = {-1, -1, 0, 1}, .uv = {0, 0}, .color = white});
    list.AddVertex({.position = {3, -1, 0, 1}, .uv = {2, 0}, .color = white});
    list.AddVertex({.position = {-1, 3, 0, 1}, .uv = {0, 2}, .color = white});
    const std::uint32_t corners[] = {0, 1, 2};
    list.AddTriangles({.texture = texture.Name()}, shaped, base, corners);
    gpu.SetViewport({0, 0, 1, 1});
    gpu.Draw(list);
    glFinish();
}

/// Compiles the program into `program`, hands it over and keeps it: what is kept spares the next launch the compile. A
/// failed compile is handed over as the error, and leaves `program` zero.
void compile(const ProgramLinker& linker, bool shaped, std::promise<std::optional<ProgramCache::Binary>>& linked,
             unsigned& program) {
    try {
        program = linker.Compile(shaped);
    } catch (...) {
        linked.set_exception(std::current_exception());
        return;
    }
    const std::optional<ProgramCache::Binary> binary = ProgramLinker::BinaryOf(program);
    linked.set_value(binary);
    if (binary) linker.Keep(shaped, *binary);
}

/// Draws with the program once in each state, unless asked to stop.
void drawIn(unsigned program, bool shaped, std::span<const Vector2Int> textureSizes, const std::stop_token& stop) {
    for (const Vector2Int& size : textureSizes) {
        if (stop.stop_requested()) return;
        drawOnce(program, shaped, size);
    }
}

}  // namespace

ProgramWarmUp::ProgramWarmUp(const ProgramLinker& linker) {
    if (!linker.HandsOutBinaries()) return;
    bool anyToWarm = false;
    for (const bool shaped : {false, true}) {
        // What a kept program's draws compiled was kept beside it.
        kept[shaped] = linker.FindKept(shaped);
        anyToWarm |= !kept[shaped];
    }
    if (!anyToWarm) return;
    if (std::unique_ptr<WorkerContext> opened = WorkerContext::Open()) start(std::move(opened), linker);
}

ProgramWarmUp::~ProgramWarmUp() {
    if (worker) worker->Join();
}

bool ProgramWarmUp::IsWarming(bool shaped) const {
    return progress->warming[shaped];
}

void ProgramWarmUp::FreeFinished() {
    if (!worker || !worker->IsDone()) return;
    worker->Join();
    worker.reset();
    context.reset();
}

void ProgramWarmUp::start(std::unique_ptr<WorkerContext> opened, const ProgramLinker& linker) {
    std::array<std::shared_ptr<std::promise<std::optional<ProgramCache::Binary>>>, 2> linked;
    for (const Draws& draws : InOrderOfNeed) {
        if (kept[draws.shaped]) continue;
        linked[draws.shaped] = std::make_shared<std::promise<std::optional<ProgramCache::Binary>>>();
        linking[draws.shaped] = linked[draws.shaped]->get_future();
        progress->warming[draws.shaped] = true;
    }
    context = std::move(opened);
    worker = Worker::Start([context = context.get(), linker, linked, progress = progress](std::stop_token stop) {
        // Whatever ends the work early, nobody waits for it any longer.
        const ScopeGuard warmed([&progress] {
            for (std::atomic<bool>& each : progress->warming) each = false;
        });
        if (!context->MakeCurrent()) {
            for (const auto& promise : linked) {
                if (promise) promise->set_value(std::nullopt);
            }
            return;
        }
        const ScopeGuard release([context] { context->Release(); });
        std::array<unsigned, 2> programs{};
        const ScopeGuard deletePrograms([&programs] {
            for (const unsigned program : programs) {
                if (program) glDeleteProgram(program);
            }
        });
        for (const Draws& draws : InOrderOfNeed) {
            if (!linked[draws.shaped]) continue;
            compile(linker, draws.shaped, *linked[draws.shaped], programs[draws.shaped]);
            if (programs[draws.shaped]) drawIn(programs[draws.shaped], draws.shaped, draws.firstScreen, stop);
            progress->warming[draws.shaped] = false;
            // A frame that waits for this program need not wait for the rest.
            WakeMainThread();
        }
        for (const Draws& draws : InOrderOfNeed) {
            if (programs[draws.shaped]) drawIn(programs[draws.shaped], draws.shaped, draws.later, stop);
        }
    });
}

unsigned ProgramWarmUp::Take(bool shaped) {
    if (std::optional<ProgramCache::Binary> binary = std::exchange(kept[shaped], std::nullopt)) {
        return ProgramLinker::FromBinary(*binary);
    }
    if (!linking[shaped]) return 0;
    const std::optional<ProgramCache::Binary> binary = std::exchange(linking[shaped], std::nullopt)->get();
    return binary ? ProgramLinker::FromBinary(*binary) : 0;
}

}  // namespace kvr::engine
