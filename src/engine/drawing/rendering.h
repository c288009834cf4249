#pragma once

#include <cstdint>

#include "engine/drawing/pictures/picture.h"

/// Turns the scene into the window's picture.
namespace kvr::engine::Rendering {

/// Totals since the window was opened.
struct Statistics {
    int framesDrawn = 0;
    int drawCalls = 0;
    /// How often the memory of textures that had gone was handed back to the system.
    int memoryGivenBack = 0;
    /// The shader programs that the window's context has linked; each costs the driver memory.
    int programsLinked = 0;
};

/// Starts, as soon as the window is open, what the first frame will need, so that it overlaps what comes before that
/// frame. The first frame does it otherwise. While the shader programs' workers then compile for the states that a
/// first screen draws in, a frame that needs them is left for a later one, for two seconds at most: the window's
/// thread would otherwise compile the same code again, and the scene goes on meanwhile.
void Prepare();
/// Draws and presents the scene, unless it would look as it did last time. The engine calls it once a frame.
void DrawIfChanged();
/// Counts the frames that ended with the scene looking other than it did as the frame before ended; headless, every
/// frame counts. What is under a still pointer changes only with it.
std::uint64_t SceneChanges();
/// Whether a changed scene is still to be drawn, because the frame waits for those workers.
bool IsBehind();
/// Gathers the scene's triangles as for a frame, without drawing them, and answers how many draw calls they need.
int Batch();
/// The scene as it is now. Headless, it is a black picture of the screen's size.
Picture ReadScreen();
/// Shows a plain colour at once, until the next frame is drawn.
void ClearScreen(const Color& color);
Statistics Totals();
/// The pixels of the textures that are on the graphics device now.
long long TexturePixels();

}  // namespace kvr::engine::Rendering
