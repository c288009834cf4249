#include "engine/frame_loop.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/assets/scenes.h"
#include "engine/device/application.h"
#include "engine/drawing/rendering.h"
#include "engine/drawing/window.h"
#include "engine/engine.h"

namespace kvr::engine {
namespace {

using namespace std::chrono_literals;

constexpr auto RestingInterval = 500ms;
/// A stall counts as no more than this, so that it does not swallow an animation.
constexpr float LongestFrameSeconds = 0.25F;

int refreshRate(const Window& window) {
    constexpr int Usual = 60;
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window.Handle()), &mode);
    return mode.refresh_rate > 0 ? mode.refresh_rate : Usual;
}

}  // namespace

FrameLoop::FrameLoop(Engine& engine, Window& window, EventPump& events)
    : engine(engine), window(window), events(events), reportsRest(std::getenv("NECTRA_REPORT_REST") != nullptr) {
    events.WakeOnPost();
}

// After a rest, the frame is as long as an active one, so that what the rest's end starts moving starts smoothly; the
// rest's time still passes on the clocks, so that timers keep to it.
void FrameLoop::RunFrame() {
    const Clock::time_point previousStart = std::exchange(frameStart, Clock::now());
    const float seconds = std::chrono::duration<float>(frameStart - previousStart).count();
    const bool afterRest = std::exchange(rested, false);
    const float longest = afterRest ? std::chrono::duration<float>(activeInterval()).count() : LongestFrameSeconds;
    const int drawnBefore = Rendering::Totals().framesDrawn;
    engine.Step(std::min(seconds, longest), afterRest ? std::max(0.0F, seconds - longest) : 0);
    const bool drew = Rendering::Totals().framesDrawn != drawnBefore;
    // A frame that waits to be drawn is as active as one drawn.
    if (drew || Rendering::IsBehind()) lastActive = frameStart;
    if (reportsRest) reportRest(drew);
}

// One write for each line, so that no other output splits it.
void FrameLoop::reportRest(bool drew) {
    const bool waits = std::exchange(stirred, false) || Rendering::IsBehind() || Scenes::ReadsNextFrame();
    const bool atRest = !drew && !waits;
    if (atRest == reportedRest) return;
    reportedRest = atRest;
    const std::string_view line = atRest ? "[frame loop] at rest\n" : "[frame loop] busy\n";
    (void)!write(STDOUT_FILENO, line.data(), line.size());
}

void FrameLoop::RunUntilQuit() {
    while (!Application::IsQuitting()) {
        waitForNextFrame();
        RunFrame();
    }
}

FrameLoop::Clock::duration FrameLoop::activeInterval() const {
    const int target = Application::TargetFrameRate();
    return Clock::duration(1s) / (target > 0 ? target : refreshRate(window));
}

// The wait is rounded down: waking late would miss the display's next refresh. What another thread hands over, a
// lobby's message or a finished download, waits for that frame as ever.
void FrameLoop::waitForNextFrame() {
    if (resting()) return rest();
    const Clock::time_point next = frameStart + activeInterval();
    const auto timeLeft = [next] {
        // Reading a scene makes a long frame by itself, with nothing to show for the display's next refresh.
        if (Scenes::ReadsNextFrame()) return 0ms;
        return std::max(0ms, std::chrono::floor<std::chrono::milliseconds>(next - Clock::now()));
    };
    // Looking for the gamepads takes a few milliseconds, which the frames that lead to the first screen cannot spare.
    if (!gamepadsOpened && (timeLeft() > 0ms || Clock::now() - started > 1s)) {
        gamepadsOpened = true;
        events.OpenGamepads();
    }
    Activity activity = Activity::None;
    do {
        activity = events.Pump(timeLeft());
        if (activity != Activity::None) lastActive = Clock::now();
        if (events.TakePosted() || activity != Activity::None) stirred = true;
    } while (activity != Activity::Action && timeLeft() > 0ms);
}

// Whatever comes starts the next frame as soon as the display allows. A timer's wait is rounded up, so that the frame
// finds it due.
void FrameLoop::rest() {
    rested = true;
    const Clock::time_point soonest = frameStart + activeInterval();
    Clock::time_point next = std::max(soonest, frameStart + RestingInterval);
    if (Scenes::ReadsNextFrame()) next = frameStart;
    if (const std::optional<float> due = engine.SecondsUntilDue()) {
        const auto untilDue = std::chrono::ceil<std::chrono::milliseconds>(std::chrono::duration<float>(*due));
        next = std::min(next, std::max(soonest, Clock::now() + untilDue));
    }
    while (Clock::now() < next) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
        const Activity activity = events.Pump(std::max(0ms, left));
        if (activity != Activity::None) lastActive = Clock::now();
        if (events.TakePosted() || activity != Activity::None) {
            stirred = true;
            next = std::min(next, soonest);
        }
    }
}

}  // namespace kvr::engine
