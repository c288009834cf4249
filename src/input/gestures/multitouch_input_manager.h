#pragma once

#include <memory>
#include <vector>

#include "input/gestures/gesture.h"
#include "input/presses/input_manager.h"

namespace kvr::input {

/// Groups the fingers on the screen into one gesture for each finger count that is asked for.
class MultitouchInputManager : public engine::Component {
public:
    /// Throws when the scene has none.
    static engine::Ref<MultitouchInputManager> Find();

    bool Initialized() const { return initialized; }
    /// A new gesture takes the earliest fingers that are down. Throws before the component has started.
    std::shared_ptr<Gesture> GetGesture(int fingers);

    void OnStart() override;
    void OnFrame() override { update(); }

private:
    void update();
    void dropStaleTouches(const std::vector<PressPtr>& presses);
    void takeNewTouches(const std::vector<PressPtr>& presses);

    engine::Ref<InputManager> inputManager;
    /// Oldest first.
    std::vector<TouchPressPtr> activeTouches;
    /// Walked by index, because a gesture's listener may ask for another.
    std::vector<std::shared_ptr<Gesture>> gestures;
    int gestureUpdateFrame = -1;
    bool initialized = false;
};

}  // namespace kvr::input
