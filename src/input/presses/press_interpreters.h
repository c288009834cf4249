#pragma once

#include <array>
#include <vector>

#include "engine/base/ordered_map.h"
#include "input/presses/press.h"

namespace kvr::input {

/// Turns one kind of device's state into presses, once a frame. Sampling twice in a frame, or asking for the results
/// of a frame that was not sampled, throws `InvalidOperationException`.
class PressInterpreter {
public:
    /// This frame's starts and ends, in order.
    const std::vector<PressAction>& Actions() const;

protected:
    explicit PressInterpreter(UpdatePresses updatePresses) : updatePressesCallback(std::move(updatePresses)) {}

    void beginSample();
    void throwUnlessSampled() const;

    UpdatePresses updatePressesCallback;
    std::vector<PressAction> actions;

private:
    int lastSampleFrame = -1;
};

/// Appends the starts and ends of one button in this frame, and leaves in `active` the press that is still held.
using GetMouseActionsDelegate =
    std::function<void(std::vector<PressAction>& actions, int button, const InputSample& sample,
                       const UpdatePresses& updatePresses, std::shared_ptr<MousePress>& active)>;

/// On the input manager's object: replaces the rule that turns mouse buttons into presses.
class IMousePressProvider {
public:
    virtual ~IMousePressProvider() = default;

    /// See `GetMouseActionsDelegate`.
    virtual void GetMouseActions(std::vector<PressAction>& actions, int button, const InputSample& sample,
                                 const UpdatePresses& updatePresses, std::shared_ptr<MousePress>& active) = 0;
};

class MousePressInterpreter final : public PressInterpreter {
public:
    /// Without a rule, it follows the buttons as `MouseManager` reads them.
    explicit MousePressInterpreter(UpdatePresses updatePresses, GetMouseActionsDelegate rule = nullptr);

    /// Appends the presses that are held.
    void Sample(std::vector<PressPtr>& presses);
    const engine::OrderedMap<core::MouseButton, MousePressPtr>& ActivePresses() const;
    const InputSample& Current() const;

private:
    GetMouseActionsDelegate getMouseActions;
    std::array<std::shared_ptr<MousePress>, 3> activePresses;
    engine::OrderedMap<core::MouseButton, MousePressPtr> readOnlyActivePresses;
    InputSample current;
};

/// A cancelled touch ends in the first frame in which it is no longer reported.
class TouchPressInterpreter final : public PressInterpreter {
public:
    explicit TouchPressInterpreter(UpdatePresses updatePresses) : PressInterpreter(std::move(updatePresses)) {}

    /// Appends the presses that are held.
    void Sample(std::vector<PressPtr>& presses);
    /// By finger id.
    const engine::OrderedMap<int, TouchPressPtr>& ActivePresses() const;

private:
    void start(int fingerID);
    void end(int fingerID, const InputSample& last);

    engine::OrderedMap<int, std::shared_ptr<TouchPress>> activePresses;
    engine::OrderedMap<int, TouchPressPtr> readOnlyActivePresses;
    InputSample sample;
};

}  // namespace kvr::input
