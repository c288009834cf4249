/*
 * Opens one SDL window with an OpenGL ES context, presents what is drawn in it, and reads the
 * driver's facts. Open stores the window in a Global only after create has succeeded, so Current
 * stays null until then and after a failure. The facts come from GL calls, which need the context
 * that create leaves current on its thread.
 */
#include "engine/drawing/window.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>

#include <vector>

#include "engine/base/exceptions.h"
#include "engine/base/global.h"

namespace kvr::engine {
namespace {

struct OpenWindow {
    std::unique_ptr<Window> window;
};

void require(bool succeeded) {
    if (!succeeded) throw InvalidOperationException(std::string("Cannot open a window: ") + SDL_GetError());
}

// GL answers null when it cannot tell, and a std::string must not be built from null, so that
// becomes empty text.
std::string driverText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

int driverNumber(GLenum name) {
    GLint number = 0;
    glGetIntegerv(name, &number);
    return number;
}

int dedicatedMegabytes() {
    constexpr GLenum dedicatedKilobytes = 0x9047;
    // The driver counts in kilobytes: 8388608 becomes 8192 megabytes. It is asked only where the
    // extension exists, as the name means nothing to other drivers.
    return SDL_GL_ExtensionSupported("GL_NVX_gpu_memory_info") ? driverNumber(dedicatedKilobytes) / 1024 : 0;
}

/// Graphics drivers do not free their tables when they are unloaded. Kept loaded, they lose nothing, and a leak checker
/// has only our own faults to report.
void keepLibrariesLoaded() {
    std::vector<std::string> paths;
    const auto note = [](dl_phdr_info* library, std::size_t /*size*/, void* list) {
        static_cast<std::vector<std::string>*>(list)->emplace_back(library->dlpi_name);
        // Zero lets the walk go on to the next library; any other value would end it.
        return 0;
    };
    dl_iterate_phdr(note, &paths);
    // RTLD_NOLOAD finds only what is already loaded, and RTLD_NODELETE then pins it, so that a
    // later dlclose does not unmap it.
    for (const std::string& path : paths) dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

Window& Window::Open(const WindowOptions& options) {
    if (Current()) throw InvalidOperationException("The window is already open.");
    std::unique_ptr<Window> window(new Window());
    // If this throws, the unique_ptr destroys the half-made window, and the destructor gives back
    // what had been acquired.
    window->create(options);
    return *(Global<OpenWindow>::Get().window = std::move(window));
}

Window* Window::Current() {
    const OpenWindow* open = Global<OpenWindow>::TryGet();
    return open ? open->window.get() : nullptr;
}

void Window::create(const WindowOptions& options) {
#if __has_feature(address_sanitizer)
    // The graphics driver and the D-Bus library never free what they allocate as they start.
    const __lsan::ScopedDisabler systemLibrariesLeak;
#endif
    videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    require(videoStarted);
    // SDL reads these attributes when it makes the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    handle = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.size.x,
                              options.size.y, flags);
    require(handle != nullptr);
    context = SDL_GL_CreateContext(handle);
    require(context != nullptr);
    SDL_GL_SetSwapInterval(1);
    // Comes after the context, because making that is what brings in the driver's libraries.
    keepLibrariesLoaded();
}

Window::~Window() {
    // Undoes create in reverse order. Each step has its own test, since create may have thrown
    // between any two.
    if (context) SDL_GL_DeleteContext(context);
    if (handle) SDL_DestroyWindow(handle);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vector2Int Window::PixelSize() const {
    Vector2Int size;
    SDL_GL_GetDrawableSize(handle, &size.x, &size.y);
    return size;
}

GraphicsFacts Window::Facts() const {
    return {.deviceName = driverText(GL_RENDERER),
            .version = driverText(GL_VERSION),
            .memoryMegabytes = dedicatedMegabytes(),
            .shaderLevel = 10 * driverNumber(GL_MAJOR_VERSION) + driverNumber(GL_MINOR_VERSION),
            .maxTextureSize = driverNumber(GL_MAX_TEXTURE_SIZE)};
}

void Window::Present() {
    SDL_GL_SwapWindow(handle);
    // A caller that wants the next frame drawn regardless must therefore call Invalidate after
    // Present, not before.
    invalid = false;
}

}  // namespace kvr::engine
