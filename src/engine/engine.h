#pragma once

#include <optional>

namespace kvr::engine {

/// The life of the engine, of which there is one at a time. By itself it is headless: it needs no window, sound or
/// network, and a frame passes only when someone calls `Step`.
class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    /// Destroys the scenes, stops the routines, joins the workers, and destroys every `Global`.
    ~Engine();

    /// Runs one frame, `seconds` of real time after the last, and after `restedSeconds` more of rest before it, which
    /// pass on the clocks but in no animation.
    void Step(float seconds, float restedSeconds = 0);
    /// Real seconds from now until a routine's timer, posted work or a frame handler's deadline (`Time::WakeAt`) falls
    /// due; none while nothing waits for a clock and nothing is posted.
    std::optional<float> SecondsUntilDue() const;
};

}  // namespace kvr::engine
