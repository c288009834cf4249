/*
 * Averages the frame rate over windows of at least one second of unscaled time, so slow motion or
 * a pause in game time does not distort it.
 */
#include "app/diagnostics/fps_tracker.h"

#include <algorithm>
#include <cmath>

#include "engine/time/time.h"

namespace kvr::app {

using namespace engine;

namespace {

int rateOf(int frames, float seconds) {
    // A delta of zero gives 0 and avoids a division by zero.
    return seconds > 0 ? static_cast<int>(std::lrint(static_cast<float>(frames) / seconds)) : 0;
}

}  // namespace

void FPSTracker::Reset() {
    elapsed = 0;
    frameCount = 0;
    // One frame over its own duration serves as the first estimate: 0.02 seconds gives 50.
    currentFps = minFps = maxFps = rateOf(1, Time::UnscaledDelta());
}

void FPSTracker::OnFrame() {
    ++frameCount;
    elapsed += Time::UnscaledDelta();
    if (elapsed < 1) return;
    // The window closes with the first frame that reaches a second, so 61 frames in 1.01 seconds
    // give 60. Both exchanges start the next window at zero.
    currentFps = rateOf(std::exchange(frameCount, 0), std::exchange(elapsed, 0));
    minFps = std::min(minFps, currentFps);
    maxFps = std::max(maxFps, currentFps);
}

}  // namespace kvr::app
