/*
 * Answers questions about the screen from the app's SDL window and the monitor it is on, and
 * passes changes of mode, screen saver and cursor to SDL. The monitor is looked up at each call,
 * so the answers follow the window when it moves.
 */
#include "engine/desktop/window_display.h"

#include <SDL.h>
#include <algorithm>

#include "engine/drawing/pictures/picture.h"
#include "engine/drawing/window.h"

namespace kvr::engine {
namespace {

// The surface borrows the picture's pixels, 4 bytes each, and SDL copies them into the cursor, so
// neither is needed afterwards. Null when SDL refuses either step.
SDL_Cursor* createCursor(const Picture& picture, Vector2Int hotSpot) {
    // SDL only reads the pixels.
    auto* pixels = const_cast<Color32*>(picture.Pixels().data());
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, picture.Width(), picture.Height(), 32, picture.Width() * 4,
                                           SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    return surface ? SDL_CreateColorCursor(surface.get(), hotSpot.x, hotSpot.y) : nullptr;
}

}  // namespace

WindowDisplay::WindowDisplay(Window& window, std::optional<float> dpi)
    : window(window), dpi(dpi), cursor(nullptr, SDL_FreeCursor) {}

Vector2Int WindowDisplay::Size() const {
    return window.PixelSize();
}

float WindowDisplay::Dpi() const {
    if (dpi) return *dpi;
    float diagonal = 0;
    // 0 means that the density is unknown.
    return SDL_GetDisplayDPI(monitor(), &diagonal, nullptr, nullptr) == 0 ? diagonal : 0;
}

Rect WindowDisplay::SafeArea() const {
    return Rect::FromMinMax({0, 0}, Size());
}

bool WindowDisplay::IsFullScreen() const {
    return (SDL_GetWindowFlags(window.Handle()) & SDL_WINDOW_FULLSCREEN) != 0;
}

std::vector<Vector2Int> WindowDisplay::Resolutions() const {
    std::vector<Vector2Int> sizes;
    // SDL lists the largest modes first, so going backwards gives the smallest first and keeps
    // equal sizes adjacent, as `std::unique` needs. 1920x1080 at 144 and 60 Hz, then 1280x720,
    // becomes 1280x720, 1920x1080.
    for (int index = SDL_GetNumDisplayModes(monitor()) - 1; index >= 0; --index) {
        if (SDL_DisplayMode mode; SDL_GetDisplayMode(monitor(), index, &mode) == 0) sizes.emplace_back(mode.w, mode.h);
    }
    // Each size is listed once for every refresh rate.
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

void WindowDisplay::SetMode(Vector2Int size, bool fullScreen) {
    SDL_SetWindowFullscreen(window.Handle(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullScreen) SDL_SetWindowSize(window.Handle(), size.x, size.y);
}

void WindowDisplay::SetNeverSleep(bool neverSleep) {
    neverSleep ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

void WindowDisplay::SetCursorVisible(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void WindowDisplay::SetCursor(const Picture* picture, Vector2Int hotSpot) {
    SDL_Cursor* created = picture ? createCursor(*picture, hotSpot) : nullptr;
    // The new cursor is set before the old one is freed, so the one in use is not the one
    // released. Without a picture, or when creation fails, the default returns.
    SDL_SetCursor(created ? created : SDL_GetDefaultCursor());
    cursor.reset(created);
}

int WindowDisplay::monitor() const {
    return std::max(SDL_GetWindowDisplayIndex(window.Handle()), 0);
}

}  // namespace kvr::engine
