#pragma once

#include <memory>

struct SDL_Window;

namespace kvr::engine {

/// An OpenGL context for one thread other than the main one, to compile and draw in where nobody sees. It draws into a
/// hidden window of its own, of the main window's pixel format, so that the driver makes the same code for its draws
/// as for the window's.
class WorkerContext {
public:
    /// Main thread only, once the window is open: the hidden window is made as that one was. Null when the system
    /// cannot make it.
    static std::unique_ptr<WorkerContext> Open();

    WorkerContext(const WorkerContext&) = delete;
    WorkerContext& operator=(const WorkerContext&) = delete;
    /// Main thread only, once no thread has it current.
    ~WorkerContext();

    /// On the thread that draws in it. The context is made there, the first time, so that the main thread does not
    /// wait for that. False when the driver refuses.
    bool MakeCurrent();
    /// Before that thread ends.
    void Release() const;

private:
    WorkerContext() = default;

    SDL_Window* hidden = nullptr;
    void* context = nullptr;
};

}  // namespace kvr::engine
