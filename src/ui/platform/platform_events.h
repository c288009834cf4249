#pragma once

#include <cstdint>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/base/event.h"
#include "engine/scene/component.h"

namespace kvr::ui {

struct PlatformToEvent {
    static void Describe(engine::Type<PlatformToEvent>& type);

    std::uint32_t Platform = 0;
    engine::Event<> PlatformEvent;
};

/// Raises the first of its events that belongs to the current platform.
class PlatformDependentEvents : public engine::Component {
public:
    static void Describe(engine::Type<PlatformDependentEvents>& type);

    void Input_FirePlatformEvent();

    std::vector<PlatformToEvent> platformEvents;
    /// If true, and no event is present for our CurrentPlatform, we will fire the event for our DefaultPlatform.
    bool allowFallbackToDefault = true;
};

class PlatformEventsOnCreate final : public PlatformDependentEvents {
public:
    void OnCreate() override { Input_FirePlatformEvent(); }
};

class PlatformEventsOnStart final : public PlatformDependentEvents {
public:
    void OnStart() override { Input_FirePlatformEvent(); }
};

/// Tells the animator of its object the current platform, in the integer parameter "Platform".
class PlatformDependentAnimator : public engine::Component {
public:
    static void Describe(engine::Type<PlatformDependentAnimator>& type);

    void SetPlatform();
    void OnCreate() override { SetPlatform(); }
};

/// Gives the animator of its object the current platform's controller, if there is one.
class OverrideAnimatorControllerForPlatform : public engine::Component {
public:
    struct ControllerOverride {
        static void Describe(engine::Type<ControllerOverride>& type);

        std::uint32_t Platform = 0;
        engine::Ref<engine::AnimatorController> Controller;
    };

    static void Describe(engine::Type<OverrideAnimatorControllerForPlatform>& type);

    void SetPlatformRuntimeAnimatorController();
    void OnCreate() override { SetPlatformRuntimeAnimatorController(); }

    std::vector<ControllerOverride> entries;
};

}  // namespace kvr::ui
