#pragma once

#include "commands/base/command.h"
#include "commands/base/decorator.h"
#include "engine/animation/animator.h"
#include "input/contexts/create_input_context.h"

namespace kvr::ui {

/// Tells that the app is waiting for a connection.
class ConnectivityIcon : public engine::Component {
public:
    static void Describe(engine::Type<ConnectivityIcon>& type);

    /// Hiding also lets the gamepad through again.
    void SetVisible(bool visible);

    engine::Ref<engine::Animator> Animator;
    engine::Ref<input::CreateHeirarchicalInputContext> GamepadInputBlocker;
};

/// Tells that the app is saving.
class DiskAccessIcon : public engine::Component {
public:
    static void Describe(engine::Type<DiskAccessIcon>& type);

    engine::Ref<engine::Animator> Animator;
};

// In a scene without the icon, the work simply runs.

/// Shows the icon while the work runs, and blocks the gamepad from now until then.
commands::DecoratorTo<commands::CommandPtr> WithConnectivityIcon();
/// Shows the icon while the work runs, and for three seconds at least.
commands::DecoratorTo<commands::CommandPtr> WithDiskAccessIcon();

}  // namespace kvr::ui
