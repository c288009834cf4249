/*
 * Turns models that are watched for changes into events. One kind compares a version number in
 * every frame, the paging kind is updated through its `VersionedView` base, and the last raises
 * only when asked. The first two cache what they last saw, so a listener hears of a difference and
 * not of every check.
 */
#include "ui/circuits/model_events.h"

#include "core/scene/component_lookup.h"
#include "data/models/same_value.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

using data::StoreIfChanged;

void EventsForVersionedModelChange::Describe(Type<EventsForVersionedModelChange>& type) {
    type.Base<Component>().Field("onVersionChanged", &EventsForVersionedModelChange::onVersionChanged);
}

void EventsForVersionedModelChange::OnFrame() {
    // Versions are compared between frames, not counted: a move from 4 to 7 within one frame
    // raises once. The cache starts at 0, so a model already past that raises in the first frame.
    if (StoreIfChanged(cachedVersion, Model().Version())) onVersionChanged.Raise();
}

void EventsForVersionedParentTransformChange::Describe(Type<EventsForVersionedParentTransformChange>& type) {
    type.Base<EventsForVersionedModelChange>().Field("versionedTransform",
                                                     &EventsForVersionedParentTransformChange::versionedTransform);
}

void EventsForCanPageDisplay::Describe(Type<EventsForCanPageDisplay>& type) {
    type.Base<Component>()
        .Field("onCanDecrement", &EventsForCanPageDisplay::onCanDecrement)
        .Field("onCanIncrement", &EventsForCanPageDisplay::onCanIncrement);
}

void EventsForCanPageDisplay::OnStart() {
    VersionedView::OnStart();
    // Throws when nothing on the object is an `IPaginatedDisplay`.
    SetModel(core::SceneObjectUtil::GetBehaviourInterfaceOrThrow<IPaginatedDisplay>(this));
}

void EventsForCanPageDisplay::dirtyUpdate() {
    const bool canDecrement = Model()->CanDecrementDisplay();
    const bool canIncrement = Model()->CanIncrementDisplay();
    // An empty optional differs from false as well as from true, so the first update raises both
    // events whatever the answers are.
    if (std::exchange(cachedCanDecrement, canDecrement) != canDecrement) onCanDecrement.Raise(canDecrement);
    if (std::exchange(cachedCanIncrement, canIncrement) != canIncrement) onCanIncrement.Raise(canIncrement);
}

void DataCompositionEvents::Describe(Type<DataCompositionEvents>& type) {
    type.Base<Component>()
        .Field("dataCompositionEvents", &DataCompositionEvents::dataCompositionEvents)
        .Operation("Event_FireEvent", &DataCompositionEvents::Event_FireEvent);
}

}  // namespace kvr::ui
