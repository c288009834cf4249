#pragma once

#include <chrono>

#include "engine/launch/event_pump.h"

namespace kvr::engine {

class Engine;

/// Runs the engine's frames in real time, and sleeps between them. While nothing is drawn and nobody touches the app,
/// frames come at a resting rate; an input, work that another thread posts or hands over, and a routine's timer or
/// delayed work that falls due each start one at once, though never sooner than the display's interval after the
/// last. The gamepads are looked for in the first time that frames leave to spare, or after a second.
class FrameLoop {
public:
    FrameLoop(Engine& engine, Window& window, EventPump& events) : engine(engine), window(window), events(events) {
        events.WakeOnPost();
    }

    void RunFrame();
    /// Returns when the app has agreed to quit.
    void RunUntilQuit();

private:
    using Clock = std::chrono::steady_clock;

    Clock::duration activeInterval() const;
    bool resting() const { return frameStart - lastActive >= RestAfter; }
    void waitForNextFrame();
    void rest();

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
};

}  // namespace kvr::engine
