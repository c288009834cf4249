#pragma once

#include <filesystem>

#include "engine/drawing/pictures/picture.h"

namespace kvr::testing {

/// Gives the running engine a window that needs no display, so that it draws. The screen takes the window's size.
void OpenOffscreenWindow(engine::Vector2Int size);

/// Lays out and draws the scene as it is now.
engine::Picture TakeScreenshot();
void SaveScreenshot(const std::filesystem::path& png);
/// Saves "<name>.png" for a person to look at, if the environment variable NECTRA_SCREENSHOTS names a folder.
void OfferScreenshot(const std::string& name);

/// The pixel at a screen point, which counts from the lower left.
engine::Color32 PixelAt(const engine::Picture& screenshot, engine::Vector2 screenPoint);

}  // namespace kvr::testing
