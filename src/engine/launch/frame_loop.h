#pragma once

#include <chrono>

#include "engine/launch/event_pump.h"

namespace kvr::engine {

class Engine;

/// Runs the engine's frames in real time, and sleeps between them. While nothing is drawn and nobody touches the app,
/// frames come at a resting rate; a press, or work that another thread posts, starts one at once. The gamepads are
/// looked for in the first time that frames leave to spare, or after a second.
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

    Clock::duration frameInterval() const;
    void waitForNextFrame();

    Engine& engine;
    Window& window;
    EventPump& events;
    Clock::time_point frameStart = Clock::now();
    Clock::time_point lastActive = frameStart;
    const Clock::time_point started = frameStart;
    bool gamepadsOpened = false;
};

}  // namespace kvr::engine
