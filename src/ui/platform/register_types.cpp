/*
 * Hands the platform components to the type registry in one call, so its caller needs none of
 * their headers.
 */
#include "ui/platform/register_types.h"

#include "engine/types/type_registry.h"
#include "ui/platform/platform_adjusters.h"
#include "ui/platform/platform_events.h"
#include "ui/platform/platform_instantiators.h"
#include "ui/platform/platform_switches.h"

namespace kvr::ui {

using namespace engine;

void RegisterPlatformTypes() {
    using Types::Register;
    // Their shared base is left out: its constructor is protected, and it doesn't describe its
    // templates.
    Register<PlatformDependentTransformInstantiator, PlatformDependentRectTransformInstantiator>();
    Register<PlatformDependentToggle, ToggleByPlatforms, RemoveByPlatform>();
    Register<PlatformDependentGridLayoutAdjuster, PlatformDependentLayoutAdjuster,
             PlatformDependentLayoutElementAdjuster, PlatformDependentRectTransformAdjuster,
             PlatformDependentTextAdjuster, PlatformDependentRichTextAdjuster, PlatformDependentTransformAdjuster>();
    // The base is listed too, as it works alone when its operation is called.
    Register<PlatformDependentEvents, PlatformEventsOnCreate, PlatformEventsOnStart>();
    Register<PlatformDependentAnimator, OverrideAnimatorControllerForPlatform>();
}

}  // namespace kvr::ui
