#include "engine/drawing/worker_context.h"

#include <SDL.h>
#include <sanitizer/lsan_interface.h>

#include <mutex>

#include "engine/base/global.h"

namespace kvr::engine {
namespace {

/// The system's error handler is swapped while a context is made, which two threads must not do at once.
struct ContextMaking {
    std::mutex mutex;
};

}  // namespace

std::unique_ptr<WorkerContext> WorkerContext::Open() {
    std::unique_ptr<WorkerContext> worker(new WorkerContext());
    // The attributes that the window was made with still stand.
    worker->hidden = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    return worker->hidden ? std::move(worker) : nullptr;
}

WorkerContext::~WorkerContext() {
    if (context) SDL_GL_DeleteContext(context);
    if (hidden) SDL_DestroyWindow(hidden);
}

bool WorkerContext::MakeCurrent() {
    if (context) return SDL_GL_MakeCurrent(hidden, context) == 0;
#if __has_feature(address_sanitizer)
    // As when the window's own context is made: the graphics driver never frees what it allocates as it starts.
    const __lsan::ScopedDisabler systemLibrariesLeak;
#endif
    const std::scoped_lock lock(Global<ContextMaking>::Get().mutex);
    context = SDL_GL_CreateContext(hidden);
    return context != nullptr;
}

void WorkerContext::Release() const {
    SDL_GL_MakeCurrent(hidden, nullptr);
}

}  // namespace kvr::engine
