#include "engine/drawing/gpu/program_warm_up.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/base/scope_guard.h"
#include "engine/drawing/gpu/gpu.h"
#include "engine/drawing/worker_context.h"
#include "engine/routines/worker.h"

namespace kvr::engine {
namespace {

/// The states that a first screen draws in, as the driver tells them apart: the program, and whether the sides of the
/// texture are powers of two, as the atlas's are and most pictures' are not.
struct FirstDraw {
    bool shaped = false;
    Vector2Int textureSize;
};

/// The main thread first draws a few milliseconds after the window opens, long before a worker could have compiled for
/// that state; so the states that a screen comes to later come first here, for the workers that start soonest. The
/// first worker for each program also hands it over.
constexpr FirstDraw FirstDraws[] = {{true, {3, 3}}, {false, {2, 2}}, {true, {2, 2}}};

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

}  // namespace

ProgramWarmUp::ProgramWarmUp(const ProgramLinker& linker) {
    if (!linker.HandsOutBinaries()) return;
    for (const bool shaped : {false, true}) kept[shaped] = linker.FindKept(shaped);
    // All the hidden windows are made before any worker makes its context: making a window may choose the pixel
    // format again, which a context that is being made at that moment would not match.
    std::vector<std::pair<FirstDraw, std::unique_ptr<WorkerContext>>> contexts;
    for (const FirstDraw& draw : FirstDraws) {
        // What a kept program's draws compiled was kept beside it.
        if (kept[draw.shaped]) continue;
        if (std::unique_ptr<WorkerContext> context = WorkerContext::Open())
            contexts.emplace_back(draw, std::move(context));
    }
    std::array<bool, 2> handedOver{};
    for (auto& [draw, context] : contexts) {
        start(std::move(context), linker, draw.shaped, draw.textureSize, !std::exchange(handedOver[draw.shaped], true));
    }
}

ProgramWarmUp::~ProgramWarmUp() {
    for (const Running& each : running) each.worker->Join();
}

bool ProgramWarmUp::IsWarming(bool shaped) const {
    return std::ranges::any_of(
        running, [shaped](const Running& each) { return each.shaped == shaped && !each.worker->IsDone(); });
}

void ProgramWarmUp::FreeFinished() {
    std::erase_if(running, [](const Running& each) {
        if (!each.worker->IsDone()) return false;
        each.worker->Join();
        return true;
    });
}

void ProgramWarmUp::start(std::unique_ptr<WorkerContext> context, const ProgramLinker& linker, bool shaped,
                          Vector2Int textureSize, bool handsOver) {
    auto linked = std::make_shared<std::promise<std::optional<ProgramCache::Binary>>>();
    if (handsOver) linking[shaped] = linked->get_future();
    std::shared_ptr<Worker> worker =
        Worker::Start([context = context.get(), linker, shaped, textureSize, handsOver, linked](std::stop_token stop) {
            if (!context->MakeCurrent()) {
                if (handsOver) linked->set_value(std::nullopt);
                return;
            }
            const ScopeGuard release([context] { context->Release(); });
            unsigned program = 0;
            try {
                program = linker.Compile(shaped);
            } catch (...) {
                if (handsOver) linked->set_exception(std::current_exception());
                return;
            }
            if (handsOver) {
                const std::optional<ProgramCache::Binary> binary = ProgramLinker::BinaryOf(program);
                linked->set_value(binary);
                if (binary) linker.Keep(shaped, *binary);
            }
            if (stop.stop_requested()) {
                glDeleteProgram(program);
                return;
            }
            drawOnce(program, shaped, textureSize);
        });
    running.push_back({shaped, std::move(context), std::move(worker)});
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
