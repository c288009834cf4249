#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/events/kvr_event.h"
#include "core/platform/mouse_button.h"
#include "input/presses/input_sample.h"

namespace kvr::input {

/// Brings the input manager's sampling up to date.
using UpdatePresses = std::function<void()>;

/// A mouse button or a finger, from going down to coming up. It is one object throughout, and so serves as a key.
/// Only its interpreter writes to it; everyone else holds a `PressPtr`.
class Press {
public:
    virtual ~Press() = default;

    const InputSample& Down() const { return down; }
    /// The latest sample, which is the last one once the press has ended. Reading it, or `Up`, may sample the frame
    /// and so run the input manager's listeners.
    const InputSample& Current() const { return Up() ? *up : current; }
    /// Absent while the press is held.
    const std::optional<InputSample>& Up() const;

    /// Both throw `InvalidOperationException` once the press has ended.
    void SetCurrent(const InputSample& sample);
    void SetUp(const InputSample& sample);

    /// The earlier start comes first, then the earlier end; a held press comes after an ended one.
    bool ComesBefore(const Press& other) const;

protected:
    Press(const InputSample& down, UpdatePresses updatePresses);

private:
    void throwIfOver() const;

    UpdatePresses updatePresses;
    InputSample down;
    InputSample current;
    std::optional<InputSample> up;
};

class MousePress final : public Press {
public:
    MousePress(core::MouseButton button, const InputSample& down, UpdatePresses updatePresses)
        : Press(down, std::move(updatePresses)), Button(button) {}

    const core::MouseButton Button;
};

class TouchPress final : public Press {
public:
    TouchPress(int fingerID, const InputSample& down, UpdatePresses updatePresses)
        : Press(down, std::move(updatePresses)), FingerID(fingerID) {}

    const int FingerID;
};

using PressPtr = std::shared_ptr<const Press>;
using MousePressPtr = std::shared_ptr<const MousePress>;
using TouchPressPtr = std::shared_ptr<const TouchPress>;

/// The start or the end of a press.
struct PressAction {
    bool Down = false;
    PressPtr Press;
};

class PressEvent : public core::KVREvent {
public:
    static void Describe(engine::Type<PressEvent>& type);

    /// Throws `ArgumentNullException` without a press.
    explicit PressEvent(PressPtr press);

    PressPtr Press;
};

class PressStartedEvent final : public PressEvent {
public:
    using PressEvent::PressEvent;
};

class PressEndedEvent final : public PressEvent {
public:
    using PressEvent::PressEvent;
};

}  // namespace kvr::input
