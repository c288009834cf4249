/*
 * Supplies conditions on a press and the component that applies them. FilteredPressEventActions
 * listens to the input manager while enabled and passes the press of each wanted event to
 * CheckConditions, which asks the filters and raises success or failure.
 */
#include "input/filters/press_filters.h"

#include "core/services/finder.h"
#include "input/presses/press_processors.h"

namespace kvr::input {

using namespace engine;

void FilterPressByTouch::Describe(Type<FilterPressByTouch>& type) {
    type.Base<PressFilter>().Field("RespondsTo", &FilterPressByTouch::RespondsTo);
}

bool FilterPressByTouch::Matches(const PressPtr&) {
    // Both sides are yes or no: a cursor matches Click, and no cursor matches Touch.
    return InputManager::Find()->Cursor().has_value() == (RespondsTo == PressType::Click);
}

bool FilterPressWithinHierarchy::Matches(const PressPtr& press) {
    // Up is empty while the press is held, so the same press can match at its start and fail at
    // its end.
    return (press->Up() ? *press->Up() : press->Down()).Contains(transform());
}

void MouseButtonFilter::Describe(Type<MouseButtonFilter>& type) {
    type.Base<PressFilter>().Field("mouseFlags", &MouseButtonFilter::mouseFlags);
}

bool MouseButtonFilter::Matches(const PressPtr& press) {
    const auto* mouse = dynamic_cast<const MousePress*>(press.get());
    // The button's number picks the bit: button 1 tests 1 << 1 = 2, the Right flag. With no flags
    // set, nothing matches.
    return mouse && (static_cast<int>(mouseFlags) & (1 << static_cast<int>(mouse->Button))) != 0;
}

void FilteredPressEventActions::Describe(Type<FilteredPressEventActions>& type) {
    type.Base<EventConditions>()
        .Field("handlePressEnd", &FilteredPressEventActions::handlePressEnd)
        .Field("handlePressStart", &FilteredPressEventActions::handlePressStart)
        .Field("inputManager", &FilteredPressEventActions::inputManager);
}

void FilteredPressEventActions::OnEnable() {
    // A manager that is already assigned wins over the search.
    if (!inputManager && !core::Finder::TryFind(inputManager)) return SetEnabled(false);
    core::EventExtensions::AddListener<PressEvent>(inputManager, this, &FilteredPressEventActions::CheckPress);
}

void FilteredPressEventActions::OnDisable() {
    core::EventExtensions::RemoveListener<PressEvent>(inputManager, this, &FilteredPressEventActions::CheckPress);
}

void FilteredPressEventActions::CheckPress(PressEvent& event) {
    if (IsActiveAndEnabled() && (IsStart(event) ? handlePressStart : handlePressEnd)) CheckConditions(event.Press);
}

}  // namespace kvr::input
