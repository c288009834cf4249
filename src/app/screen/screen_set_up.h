#pragma once

#include <vector>

#include "engine/device/platform.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "settings/base/setting.h"

// Small components that put the screen and a scene into the state that the app expects.

namespace kvr::app {

/// Holds the device to landscape or to portrait, either way up.
class GameScreenOrientation final : public engine::Component {
public:
    enum class Mode { Landscape = 1, Portrait = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(Mode, Landscape, Portrait)

    static void Describe(engine::Type<GameScreenOrientation>& type);

    /// Turns the screen at once, and lets it follow the device again a frame later.
    static engine::Routine Apply(Mode mode);

    void OnStart() override { StartRoutine(Apply(aspectMode)); }

    Mode aspectMode = Mode::Landscape;
};

/// Keeps multi-touch at the setting `EnableMultiTouch`.
class ConfigureMultiTouch final : public engine::Component {
public:
    void OnCreate() override;
    void OnFrame() override;

private:
    void apply();

    settings::SettingPtr<bool> pref;
    std::uint64_t cached = 0;
};

/// Blanks the screen as its scene comes in, before the first frame is drawn.
class GLClearImmediate final : public engine::Component {
public:
    void OnCreate() override;
};

/// Destroys its object on the listed platforms.
class RemoveOnPlatform final : public engine::Component {
public:
    static void Describe(engine::Type<RemoveOnPlatform>& type);

    void OnCreate() override;

    std::vector<engine::RuntimePlatform> platforms;
};

/// For an object that is there only while a scene is being made.
class DestroyOnStartup final : public engine::Component {
public:
    void OnCreate() override { Destroy(sceneObject()); }
};

/// Marks an object whose life a developer is following.
class DebugLifeCycle final : public engine::Component {};

}  // namespace kvr::app
