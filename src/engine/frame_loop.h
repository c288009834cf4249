#pragma once

#include <chrono>

#include "engine/event_pump.h"

namespace kvr::engine {

class Engine;

/// Runs the engine's frames in real time, and sleeps between them. While nothing is drawn and nobody touches the app,
/// frames come at a resting rate; an input, work that another thread posts or hands over, and a routine's timer or
/// delayed work that falls due each start one at once, though never sooner than the display's interval after the
/// last. The gamepads are looked for in the first time that frames leave to spare, or after a second.
///
/// With the environment variable `NECTRA_REPORT_REST` set, it writes "[frame loop] at rest" on its standard output
/// whenever a frame draws nothing and nothing stirred it (no input or posted work since the last frame, no scene to
/// read, no frame behind) after one that did or was, and "[frame loop] busy" at the next frame that does or is: a sign
/// that a program driving the app can trust however loaded the machine is. A timer that falls due later is not
/// waited for.
class FrameLoop {
public:
    FrameLoop(Engine& engine, Window& window, EventPump& events);

    void RunFrame();
    /// Returns when the app has agreed to quit.
    void RunUntilQuit();

private:
    using Clock = std::chrono::steady_clock;

    Clock::duration activeInterval() const;
    bool resting() const { return frameStart - lastActive >= RestAfter; }
    void waitForNextFrame();
    void rest();
    void reportRest(bool drew);

    static constexpr Clock::duration RestAfter = std::chrono::seconds(2);

    Engine& engine;
    Window& window;
    EventPump& events;
    Clock::time_point frameStart = Clock::now();
    Clock::time_point lastActive = frameStart;
    const Clock::time_point started = frameStart;
    bool gamepadsOpened = false;
    /// Whether the loop rested before the frame that comes next.
    bool rested = false;
    /// Whether input or posted work came since the last frame.
    bool stirred = false;
    const bool reportsRest;
    bool reportedRest = false;
};

}  // namespace kvr::engine
