/*
 * Picks a usable control below the parent on request, asks the event system to select it, and
 * raises either the success or the failure event. OnFrame remembers the last control seen selected
 * there, which a later request may go back to. Both requests and OnFrame read the candidates
 * through a cache that is rebuilt when the parent's version changes.
 */
#include "input/navigation/select_in_hierarchy.h"

#include <algorithm>

namespace kvr::input {

using namespace engine;

void SelectInHierarchy::Describe(Type<SelectInHierarchy>& type) {
    type.Base<Component>()
        .Field("hierarchyParent", &SelectInHierarchy::hierarchyParent)
        .Field("reuseLastSelected", &SelectInHierarchy::reuseLastSelected)
        .Field("onSelectionSucceeded", &SelectInHierarchy::onSelectionSucceeded)
        .Field("onSelectionFailed", &SelectInHierarchy::onSelectionFailed)
        .Operation("Event_SelectInHierarchy", &SelectInHierarchy::Event_SelectInHierarchy)
        .Operation("Event_SelectIndexInHierarchy", &SelectInHierarchy::Event_SelectIndexInHierarchy)
        .Operation("Event_ResetLastSelected", &SelectInHierarchy::Event_ResetLastSelected);
}

void SelectInHierarchy::Event_SelectInHierarchy() {
    if (!EventSystem::Current()) return;
    const bool reuse = reuseLastSelected && candidateLastSeenSelected && candidateLastSeenSelected->IsUsable();
    const Ref<Selectable> choice = reuse ? candidateLastSeenSelected : usableCandidate(0);
    // With no usable control the old selection is cleared as well; the request by index leaves it
    // alone.
    if (!choice) SelectIfAllowed(EventSystem::Current(), nullptr);
    select(choice);
}

void SelectInHierarchy::Event_SelectIndexInHierarchy(int index) {
    if (EventSystem::Current()) select(usableCandidate(index));
}

void SelectInHierarchy::OnCreate() {
    if (!hierarchyParent) hierarchyParent = GetComponent<data::VersionedParentTransform>();
}

void SelectInHierarchy::OnFrame() {
    if (!reuseLastSelected || !EventSystem::Current()) return;
    const Ref<Selectable> selected = ControlOf(EventSystem::Current()->Selected());
    // A selection outside the hierarchy leaves the remembered control as it was.
    if (selected && std::ranges::count(candidates(), selected) > 0) candidateLastSeenSelected = selected;
}

const Selectables& SelectInHierarchy::candidates() {
    // The cached version starts out empty and so differs from any number, which makes the first
    // call gather.
    if (cachedVersion != hierarchyParent->Version()) {
        cachedVersion = hierarchyParent->Version();
        cachedCandidateSelectables =
            hierarchyParent->sceneObject().GetComponentsInChildren<Selectable>(Inactive::Include);
    }
    return cachedCandidateSelectables;
}

Ref<Selectable> SelectInHierarchy::usableCandidate(int index) {
    for (const auto& control : candidates()) {
        // Unusable controls do not use up the index: for index 1 over usable A, unusable B and
        // usable C, A lowers it to 0, B is skipped and C is returned. A negative index finds
        // nothing.
        if (control && control->IsUsable() && index-- == 0) return control;
    }
    return nullptr;
}

void SelectInHierarchy::select(const Ref<Selectable>& choice) const {
    const Ref<EventSystem> eventSystem = EventSystem::Current();
    // The request may be refused, so success is judged by reading the selection back.
    if (choice) SelectIfAllowed(eventSystem, ObjectOf(choice));
    (choice && eventSystem->Selected() == ObjectOf(choice) ? onSelectionSucceeded : onSelectionFailed).Raise();
}

}  // namespace kvr::input
