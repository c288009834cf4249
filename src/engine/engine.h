#pragma once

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

    /// Runs one frame, `seconds` of real time after the last.
    void Step(float seconds);
};

}  // namespace kvr::engine
