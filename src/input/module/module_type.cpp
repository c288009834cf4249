/*
 * Follows the kind of the current input module and switches things by it. One component polls the
 * kind and raises a version when it changes; the views take that component as their model and are
 * told only whether the kind matches theirs.
 */
#include "input/module/module_type.h"

#include "engine/canvas/graphics/image.h"

namespace kvr::input {

using namespace engine;

void CurrentInputModuleType::OnFrame() {
    std::string type = GetCurrentModuleType(EventSystem::Current());
    // Leaving the version alone while the kind stays the same spares the views needless updates.
    if (type == cachedInputModuleType) return;
    cachedInputModuleType = std::move(type);
    ++version;
}

void InputModuleTypeView::Describe(Type<InputModuleTypeView>& type) {
    type.Base<Component>().Field("inputModuleType", &InputModuleTypeView::inputModuleType);
}

void InputModuleTypeView::OnStart() {
    VersionedView::OnStart();
    SetModel(OnEventSystemOrThrow<CurrentInputModuleType>());
}

void ActivateOnInputModuleType::Describe(Type<ActivateOnInputModuleType>& type) {
    type.Base<InputModuleTypeView>().Field("objectsToActivate", &ActivateOnInputModuleType::objectsToActivate);
}

void ActivateOnInputModuleType::show(bool matches) {
    for (const auto& object : objectsToActivate) {
        // Entries may be empty and are skipped.
        if (object) object->SetActive(matches);
    }
}

void ImageEnabledOnInputModuleType::show(bool matches) {
    // Needs an image on the same object, as it is used unchecked.
    GetComponent<Image>()->SetEnabled(matches);
}

void EventsForInputModuleActivation::Describe(Type<EventsForInputModuleActivation>& type) {
    type.Base<InputModuleTypeView>().Field("onModuleActiveStateChange",
                                           &EventsForInputModuleActivation::onModuleActiveStateChange);
}

void EventsForInputModuleActivation::show(bool matches) {
    // An empty optional differs from both true and false, so the first call raises the event
    // whatever the value; later ones do so only on a change.
    if (std::exchange(cachedActiveValue, matches) != matches) onModuleActiveStateChange.Raise(matches);
}

}  // namespace kvr::input
