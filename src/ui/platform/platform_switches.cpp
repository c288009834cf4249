/*
 * Switches objects on or off, or removes them, according to the device. `PlatformDependentToggle`
 * compares form factor ids from `PlatformUtil`, while the other two compare operating systems
 * through one helper, so their settings aren't interchangeable.
 */
#include "ui/platform/platform_switches.h"

#include <algorithm>

#include "engine/device/application.h"
#include "engine/types/type.h"
#include "ui/platform/platform_util.h"

namespace kvr::ui {

using namespace engine;

namespace {

// An empty list matches nowhere, so `RemoveByPlatform` then keeps its object.
bool runsOnAnyOf(const std::vector<RuntimePlatform>& platforms) {
    return std::ranges::count(platforms, Application::Platform()) > 0;
}

}  // namespace

void PlatformDependentToggle::Describe(Type<PlatformDependentToggle>& type) {
    type.Base<Component>()
        .Field("Platform", &PlatformDependentToggle::Platform)
        .Field("enabledObject", &PlatformDependentToggle::enabledObject)
        .Field("disableInstead", &PlatformDependentToggle::disableInstead);
}

void PlatformDependentToggle::OnCreate() {
    // `!=` flips the answer when `disableInstead` is set: on the matching platform, true != false
    // makes the object active and true != true makes it inactive.
    if (enabledObject) enabledObject->SetActive((Platform == PlatformUtil::CurrentPlatform()) != disableInstead);
}

void ToggleByPlatforms::Describe(Type<ToggleByPlatforms>& type) {
    type.Base<Component>()
        .Field("platforms", &ToggleByPlatforms::platforms)
        .Field("enabledObject", &ToggleByPlatforms::enabledObject)
        .Field("disableInstead", &ToggleByPlatforms::disableInstead);
}

void ToggleByPlatforms::OnCreate() {
    enabledObject->SetActive(runsOnAnyOf(platforms) != disableInstead);
}

void RemoveByPlatform::Describe(Type<RemoveByPlatform>& type) {
    type.Base<Component>().Field("removeFrom", &RemoveByPlatform::removeFrom);
}

void RemoveByPlatform::OnCreate() {
    if (!runsOnAnyOf(removeFrom)) return;
    // Inactive first, so the object is out of play even if it outlives the call to `Destroy`.
    sceneObject().SetActive(false);
    Destroy(sceneObject());
}

}  // namespace kvr::ui
