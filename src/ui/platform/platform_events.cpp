/*
 * Lets components react to the current platform: one raises an event, one passes the platform's id
 * to an animator, and one replaces the animator's controller. Each asks `PlatformUtil` anew on
 * every call and stores no answer, so running an operation again after the platform has changed
 * gives the new result. The event can fall back on the default platform, while the two animator
 * components use the current one alone.
 */
#include "ui/platform/platform_events.h"

#include <algorithm>

#include "core/scene/component_lookup.h"
#include "engine/animation/animator.h"
#include "engine/types/type.h"
#include "ui/platform/platform_util.h"

namespace kvr::ui {

using namespace engine;

using core::SceneObjectUtil::GetComponentOrThrow;

void PlatformToEvent::Describe(Type<PlatformToEvent>& type) {
    type.Field("Platform", &PlatformToEvent::Platform).Field("PlatformEvent", &PlatformToEvent::PlatformEvent);
}

void PlatformDependentEvents::Describe(Type<PlatformDependentEvents>& type) {
    type.Base<Component>()
        .Field("platformEvents", &PlatformDependentEvents::platformEvents)
        .Field("allowFallbackToDefault", &PlatformDependentEvents::allowFallbackToDefault)
        .Operation("Input_FirePlatformEvent", &PlatformDependentEvents::Input_FirePlatformEvent);
}

void PlatformDependentEvents::Input_FirePlatformEvent() {
    auto entry = std::ranges::find(platformEvents, PlatformUtil::CurrentPlatform(), &PlatformToEvent::Platform);
    // An entry counts as present even if nothing listens to its event, and then the default isn't
    // tried. With entries for 1 and 2 and default 1, platform 2 raises the second, while platform
    // 3 raises the first or, without `allowFallbackToDefault`, none.
    if (entry == platformEvents.end() && allowFallbackToDefault) {
        entry = std::ranges::find(platformEvents, PlatformUtil::DefaultPlatform(), &PlatformToEvent::Platform);
    }
    if (entry != platformEvents.end()) entry->PlatformEvent.Raise();
}

void PlatformDependentAnimator::Describe(Type<PlatformDependentAnimator>& type) {
    type.Base<Component>().Operation("SetPlatform", &PlatformDependentAnimator::SetPlatform);
}

void PlatformDependentAnimator::SetPlatform() {
    // The id is unsigned but goes in as an `int`, hence the cast. Conditions in the animator must
    // use the same ids as `PlatformUtil`.
    GetComponentOrThrow<Animator>(this)->SetInteger("Platform", static_cast<int>(PlatformUtil::CurrentPlatform()));
}

void OverrideAnimatorControllerForPlatform::ControllerOverride::Describe(Type<ControllerOverride>& type) {
    type.Field("Platform", &ControllerOverride::Platform).Field("Controller", &ControllerOverride::Controller);
}

void OverrideAnimatorControllerForPlatform::Describe(Type<OverrideAnimatorControllerForPlatform>& type) {
    using Self = OverrideAnimatorControllerForPlatform;
    type.Base<Component>()
        .Field("entries", &Self::entries)
        .Operation("SetPlatformRuntimeAnimatorController", &Self::SetPlatformRuntimeAnimatorController);
}

void OverrideAnimatorControllerForPlatform::SetPlatformRuntimeAnimatorController() {
    const auto entry = std::ranges::find(entries, PlatformUtil::CurrentPlatform(), &ControllerOverride::Platform);
    // Without a match the animator isn't even looked up, so the object needs one only where an
    // entry applies.
    if (entry != entries.end()) GetComponentOrThrow<Animator>(this)->SetController(entry->Controller);
}

}  // namespace kvr::ui
