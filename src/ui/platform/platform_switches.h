#pragma once

#include <cstdint>
#include <vector>

#include "engine/device/platform.h"
#include "engine/scene/component.h"

namespace kvr::ui {

// Each acts once, when it is created.

/// Makes an object active on one form factor only or, with `disableInstead`, on all others.
/// New scenes use `PlatformEventsOnCreate` for this.
class PlatformDependentToggle : public engine::Component {
public:
    static void Describe(engine::Type<PlatformDependentToggle>& type);

    void OnCreate() override;

    std::uint32_t Platform = 0;
    engine::Ref<engine::SceneObject> enabledObject;
    bool disableInstead = false;
};

/// The same by operating system.
class ToggleByPlatforms : public engine::Component {
public:
    static void Describe(engine::Type<ToggleByPlatforms>& type);

    void OnCreate() override;

    std::vector<engine::RuntimePlatform> platforms;
    engine::Ref<engine::SceneObject> enabledObject;
    bool disableInstead = false;
};

/// Destroys its object on some operating systems.
class RemoveByPlatform : public engine::Component {
public:
    static void Describe(engine::Type<RemoveByPlatform>& type);

    void OnCreate() override;

    std::vector<engine::RuntimePlatform> removeFrom;
};

}  // namespace kvr::ui
