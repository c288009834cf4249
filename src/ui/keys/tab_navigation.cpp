/*
 * Moves the selection between controls on Tab. Late in a frame, a component whose control was
 * selected at its previous check looks for the neighbour in its direction, or the opposite one
 * with Shift, and selects it if permitted. Neighbours come from a control's own navigation data
 * first, then from the engine's search. The selection itself lives in the event system, so the
 * components need no links to one another.
 */
#include "ui/keys/tab_navigation.h"

#include <algorithm>
#include <unordered_set>

#include "engine/events/event_system.h"
#include "engine/input/input.h"
#include "engine/types/type.h"
#include "input/base/event_system_extensions.h"
#include "input/navigation/advanced_selectable_navigation.h"

namespace kvr::ui {

using namespace engine;

namespace {

using Control = TabNavigation::Control;

Control neighbourOf(const Control& control, MoveDirection direction) {
    if (!control || direction == MoveDirection::None) return nullptr;
    if (const auto advanced = control->GetComponent<input::AdvancedSelectableNavigation>()) {
        const input::DirectionalNavigationData& data = advanced->GetNavDataByDirection(direction);
        // The order of the list is the priority: the first usable target wins, and empty or
        // unusable ones are passed over.
        for (const Control& target : data.TargetSelectables) {
            if (target && target->IsUsable()) return target;
        }
        // No listed target was usable. The general search below then runs just for data that asks
        // for it; otherwise there is no neighbour.
        if (!data.FallbackToAutomaticSearchBehaviour) return nullptr;
    }
    return control->FindSelectable(direction);
}

Ref<SceneObject> selectedObject() {
    const Ref<EventSystem> system = EventSystem::Current();
    return system ? system->Selected() : nullptr;
}

/// Only what the active input context offers, as for the keys' other moves. Not the whole of `SelectIfAllowed`, by
/// which the pointer's module would refuse anything but a plain input field.
void selectIfInteractable(const Control& control) {
    // An absent or non-interactable control leaves the selection as it is.
    if (!control || !control->Interactable()) return;
    const Ref<EventSystem> system = EventSystem::Current();
    const Ref<SceneObject> object = &control->sceneObject();
    if (input::IsAllowedByActiveContext(system, object)) system->SetSelected(object);
}

}  // namespace

void TabNavigation::Describe(Type<TabNavigation>& type) {
    type.Base<Component>()
        .Field("desiredDirection", &TabNavigation::desiredDirection)
        .Field("selectable", &TabNavigation::selectable);
}

Control TabNavigation::GetNext(const Control& current) const {
    return neighbourOf(current, desiredDirection);
}

Control TabNavigation::GetPrevious(const Control& current) const {
    // Reversed by negating its vector, so Down looks up and Left looks right.
    return neighbourOf(current, DirectionOf(-VectorOfDirection(desiredDirection)));
}

Control TabNavigation::GetNext() const {
    return GetNext(input::ControlOf(selectedObject()));
}

Control TabNavigation::GetPrevious() const {
    return GetPrevious(input::ControlOf(selectedObject()));
}

void TabNavigation::OnStart() {
    if (!selectable) selectable = GetComponent<Selectable>();
}

void TabNavigation::OnLateFrame() {
    if (wasSelected && Input::KeyWentDown(KeyCode::Tab)) {
        moveSelection(Input::KeyHeld(KeyCode::LeftShift) || Input::KeyHeld(KeyCode::RightShift));
    }
    // Updated after the key check. If Tab has just moved the selection from A to B and B's
    // component runs later in the same frame, B must still find false above, or it would move the
    // selection on.
    wasSelected = selectable && selectedObject() == &selectable->sceneObject();
}

void TabNavigation::moveSelection(bool backwards) const {
    std::unordered_set<AnyRef> passed;
    Control next = backwards ? GetPrevious() : GetNext();
    // The set ends the walk when inactive controls form a ring: with A leading to B and B back to
    // A, the second `insert` of A fails and the loop stops.
    while (next && !next->sceneObject().ActiveInHierarchy() && passed.insert(next).second) {
        selectIfInteractable(next);
        next = backwards ? GetPrevious(next) : GetNext(next);
    }
    selectIfInteractable(next);
}

}  // namespace kvr::ui
