#include "engine/launch/frame_loop.h"

#include <SDL.h>
#include <algorithm>

#include "engine/device/application.h"
#include "engine/drawing/rendering.h"
#include "engine/drawing/window.h"
#include "engine/engine.h"
#include "engine/scene/scenes.h"

namespace kvr::engine {
namespace {

using namespace std::chrono_literals;

constexpr auto RestAfter = 2s;
constexpr auto RestingInterval = 200ms;
/// A stall counts as no more than this, so that it does not swallow an animation.
constexpr float LongestFrameSeconds = 0.25F;

int refreshRate(const Window& window) {
    constexpr int Usual = 60;
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window.Handle()), &mode);
    return mode.refresh_rate > 0 ? mode.refresh_rate : Usual;
}

}  // namespace

void FrameLoop::RunFrame() {
    const Clock::time_point previousStart = std::exchange(frameStart, Clock::now());
    const int drawnBefore = Rendering::Totals().framesDrawn;
    engine.Step(std::min(std::chrono::duration<float>(frameStart - previousStart).count(), LongestFrameSeconds));
    // A frame that waits to be drawn is as active as one drawn.
    if (Rendering::Totals().framesDrawn != drawnBefore || Rendering::IsBehind()) lastActive = frameStart;
}

void FrameLoop::RunUntilQuit() {
    while (!Application::IsQuitting()) {
        waitForNextFrame();
        RunFrame();
    }
}

FrameLoop::Clock::duration FrameLoop::frameInterval() const {
    const int target = Application::TargetFrameRate();
    const Clock::duration active = Clock::duration(1s) / (target > 0 ? target : refreshRate(window));
    return frameStart - lastActive < RestAfter ? active : std::max<Clock::duration>(active, RestingInterval);
}

// The wait is rounded down: waking late would miss the display's next refresh.
void FrameLoop::waitForNextFrame() {
    const auto timeLeft = [this] {
        // Reading a scene makes a long frame by itself, with nothing to show for the display's next refresh.
        if (Scenes::ReadsNextFrame()) return 0ms;
        return std::max(0ms,
                        std::chrono::floor<std::chrono::milliseconds>(frameStart + frameInterval() - Clock::now()));
    };
    // Looking for the gamepads takes a few milliseconds, which the frames that lead to the first screen cannot spare.
    if (!gamepadsOpened && (timeLeft() > 0ms || Clock::now() - started > 1s)) {
        gamepadsOpened = true;
        events.OpenGamepads();
    }
    // What another thread hands over, a lobby's message or a finished download, is not kept for the resting frame;
    // while frames come at the full rate, it waits for the next one as ever.
    const bool resting = frameStart - lastActive >= RestAfter;
    Activity activity = Activity::None;
    do {
        activity = events.Pump(timeLeft());
        if (activity != Activity::None) lastActive = Clock::now();
        if (events.TakePosted() && resting) return;
    } while (activity != Activity::Action && timeLeft() > 0ms);
}

}  // namespace kvr::engine
