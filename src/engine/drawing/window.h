#pragma once

#include <memory>
#include <string>

#include "engine/maths/vector.h"

struct SDL_Window;

namespace kvr::engine {

struct WindowOptions {
    std::string title;
    Vector2Int size{1280, 720};
    bool fullScreen = false;
};

/// What the graphics driver says of itself.
struct GraphicsFacts {
    std::string deviceName;
    std::string version;
    /// 0 when the driver does not tell.
    int memoryMegabytes = 0;
    /// Ten times the version of OpenGL ES.
    int shaderLevel = 0;
    int maxTextureSize = 0;
};

/// The app's one resizable window, with a current OpenGL ES 3 context. Without it the engine is headless: it lays
/// out and measures, but draws nothing.
class Window {
public:
    /// Opens the window, which lasts as long as the engine. Throws, with the system's reason, when it cannot.
    static Window& Open(const WindowOptions& options);
    /// Null while headless.
    static Window* Current();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// The size of the drawn picture, which on a dense display exceeds the size in the units of pointer events.
    Vector2Int PixelSize() const;
    GraphicsFacts Facts() const;
    SDL_Window* Handle() const { return handle; }

    /// Has the next frame drawn even if nothing changed: for when the system has discarded the window's contents.
    void Invalidate() { invalid = true; }
    bool IsInvalid() const { return invalid; }
    /// Shows what has been drawn.
    void Present();

private:
    Window() = default;
    void create(const WindowOptions& options);

    bool videoStarted = false;
    SDL_Window* handle = nullptr;
    void* context = nullptr;
    bool invalid = true;
};

}  // namespace kvr::engine
