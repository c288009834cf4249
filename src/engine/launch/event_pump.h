#pragma once

#include <chrono>

union SDL_Event;
struct SDL_WindowEvent;

namespace kvr::engine {

class Window;

/// What a batch of events asks of the frame loop, from the least to the most pressing.
enum class Activity { None, Motion, Action };

/// Hands SDL's events to `Input` and `Application`.
class EventPump {
public:
    explicit EventPump(Window& window) : window(window) {}
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;
    ~EventPump();

    /// Looking for gamepads takes a while, so this is left until the first frame shows.
    void OpenGamepads();
    /// Sleeps until there is an event or the time is up, and handles all that there are.
    Activity Pump(std::chrono::milliseconds wait = {});

private:
    Activity handle(const SDL_Event& event);
    Activity handleWindow(const SDL_WindowEvent& event);

    Window& window;
    bool gamepadsOpen = false;
};

}  // namespace kvr::engine
