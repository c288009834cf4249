/*
 * Each call sends at most one move and then, if no handler used it, looks at the submit and cancel
 * buttons. Without a selected object nothing is read or sent. The repeat state lives in the
 * component, so the pace of a held direction carries over from call to call.
 */
#include "input/dispatch/selected_object_event_dispatcher.h"

#include "engine/time/time.h"

namespace kvr::input {

using namespace engine;

void SelectedObjectEventDispatcher::Describe(Type<SelectedObjectEventDispatcher>& type) {
    type.Base<UIEventDispatcher>()
        .Field("submitButton", &SelectedObjectEventDispatcher::submitButton)
        .Field("cancelButton", &SelectedObjectEventDispatcher::cancelButton)
        .Field("horizontalMoveAxis", &SelectedObjectEventDispatcher::horizontalMoveAxis)
        .Field("verticalMoveAxis", &SelectedObjectEventDispatcher::verticalMoveAxis)
        .Field("moveEventsAllowedPerSecond", &SelectedObjectEventDispatcher::moveEventsAllowedPerSecond)
        .Field("moveVectorDeadzone", &SelectedObjectEventDispatcher::moveVectorDeadzone)
        .Field("suppressSelectableNavigation", &SelectedObjectEventDispatcher::suppressSelectableNavigation);
}

bool SelectedObjectEventDispatcher::DispatchEvents(const InputDetector& detector, EventSystem& eventSystem) {
    if (!eventSystem.Selected()) return false;
    if (dispatchMove(detector, eventSystem.Selected())) return true;
    // Submit and cancel share this event, so a used submit keeps cancel from being sent.
    BaseEventData event;
    if (detector.ButtonWasPressed(submitButton)) Events::Send(eventSystem.Selected(), &ISubmitHandler::OnSubmit, event);
    if (event.used) return true;
    if (detector.ButtonWasPressed(cancelButton)) Events::Send(eventSystem.Selected(), &ICancelHandler::OnCancel, event);
    return event.used;
}

bool SelectedObjectEventDispatcher::dispatchMove(const InputDetector& detector, const Ref<SceneObject>& selected) {
    AxisEventData event;
    event.moveVector = detector.GetMoveVector(horizontalMoveAxis, verticalMoveAxis);
    const float squared = Dot(event.moveVector, event.moveVector);
    // With a deadzone of 0.6 the limit is 0.36: (0.5, 0.4) gives 0.41 and counts as a move. The
    // test for zero still stops a resting stick when the deadzone is 0.
    if (Approximately(squared, 0.0F) || squared < moveVectorDeadzone * moveVectorDeadzone) {
        // Returning to rest lets the next push through without waiting.
        continuousMovement = false;
        return false;
    }
    // At 10 events a second, a held direction waits 0.1 seconds. Changing direction without
    // passing through the deadzone does not shorten the wait.
    if (continuousMovement && Time::Unscaled() < lastMoveEventTime + 1 / moveEventsAllowedPerSecond) return false;
    continuousMovement = true;
    lastMoveEventTime = Time::Unscaled();
    event.moveDir = DirectionOf(event.moveVector);

    const Ref<Selectable> suppressed = suppressSelectableNavigation ? ControlOf(selected) : nullptr;
    Navigation explicitNoNavigation;
    explicitNoNavigation.mode = Navigation::Mode::Explicit;
    // The control gets an explicit navigation with no targets for the length of the send, and its
    // own settings come back right after.
    const Navigation own = suppressed ? std::exchange(suppressed->navigation, explicitNoNavigation) : Navigation();
    Events::Send(selected, &IMoveHandler::OnMove, event);
    if (suppressed) suppressed->navigation = own;
    return event.used;
}

}  // namespace kvr::input
