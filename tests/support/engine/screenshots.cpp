/*
 * Draws the engine's scene without a display and reads the result back as a picture, to be checked
 * pixel by pixel or saved as PNG. A window has to be open first.
 */
#include "support/engine/screenshots.h"

#include <cstdlib>
#include <fstream>

#include "engine/canvas/canvas.h"
#include "engine/drawing/rendering.h"
#include "engine/drawing/window.h"

namespace kvr::testing {

using namespace engine;

void OpenOffscreenWindow(Vector2Int size) {
    // Set before the window opens, since SDL reads it when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Window::Open({.title = "Test", .size = size});
}

Picture TakeScreenshot() {
    Canvas::UpdateAll();
    return Rendering::ReadScreen();
}

void SaveScreenshot(const std::filesystem::path& png) {
    std::filesystem::create_directories(png.parent_path());
    std::ofstream(png, std::ios::binary) << TakeScreenshot().EncodePng();
}

void OfferScreenshot(const std::string& name) {
    if (const char* folder = std::getenv("NECTRA_SCREENSHOTS"))
        SaveScreenshot(std::filesystem::path(folder) / (name + ".png"));
}

Color32 PixelAt(const Picture& screenshot, Vector2 screenPoint) {
    // Picture rows count from the top: at height 100, y = 0.5 falls in row 99.
    return screenshot.At(FloorToInt(screenPoint.x), screenshot.Height() - 1 - FloorToInt(screenPoint.y));
}

}  // namespace kvr::testing
