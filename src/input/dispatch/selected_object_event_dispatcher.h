#pragma once

#include "input/dispatch/ui_event_dispatcher.h"

namespace kvr::input {

/// Sends move, submit and cancel to the selected object. The frame is consumed when a handler uses the event.
class SelectedObjectEventDispatcher final : public UIEventDispatcher {
public:
    static void Describe(engine::Type<SelectedObjectEventDispatcher>& type);

    bool DispatchEvents(const InputDetector& detector, engine::EventSystem& eventSystem) override;

    std::string submitButton = "Submit";
    std::string cancelButton = "Cancel";
    std::string horizontalMoveAxis = "Horizontal";
    std::string verticalMoveAxis = "Vertical";
    float moveEventsAllowedPerSecond = 10;
    float moveVectorDeadzone = 0.6F;
    /// Keeps controls from moving the selection themselves, which is the navigator's job.
    bool suppressSelectableNavigation = true;

private:
    bool dispatchMove(const InputDetector& detector, const Ref<engine::SceneObject>& selected);

    bool continuousMovement = false;
    float lastMoveEventTime = 0;
};

}  // namespace kvr::input
