#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <utility>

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

    /// Looking for gamepads takes a while, so the frame loop leaves it until it has time to spare.
    void OpenGamepads();
    /// Sleeps until there is an event or the time is up, and handles all that there are.
    Activity Pump(std::chrono::milliseconds wait = {});
    /// From now until the pump goes, work that another thread posts to the main thread is an event too, which ends
    /// a sleeping `Pump`.
    void WakeOnPost();
    /// Whether work was posted from another thread since the last call.
    bool TakePosted() { return std::exchange(posted, false); }

private:
    Activity handle(const SDL_Event& event);
    Activity handleWindow(const SDL_WindowEvent& event);

    Window& window;
    bool gamepadsOpen = false;
    /// SDL's number for the event of posted work; zero until `WakeOnPost`.
    std::uint32_t postedEvent = 0;
    /// Set while such an event is queued, so that a burst of posts queues one.
    std::atomic<bool> wakeQueued = false;
    bool posted = false;
};

}  // namespace kvr::engine
