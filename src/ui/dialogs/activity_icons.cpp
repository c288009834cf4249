/*
 * Wraps work in a command that shows an icon while it runs. Each decorator looks for its icon in
 * the scene, adds an animation parameter to the work and, for connectivity, a command that
 * releases the gamepad afterwards. `SetVisible` drives the same flag by hand.
 */
#include "ui/dialogs/activity_icons.h"

#include "commands/animation/with_animation_parameter.h"
#include "core/services/finder.h"
#include "engine/base/scope_guard.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

using namespace commands;

namespace {

constexpr int MinDiskAccessSeconds = 3;

/// Disables a blocker once the work is over, however that comes about.
class UnblockAfter final : public Command {
public:
    UnblockAfter(SequencePtr work, Ref<Component> blocker) : work(std::move(work)), blocker(std::move(blocker)) {}

private:
    Routine execute() override {
        // A local of the routine, so it runs when the work ends, when it throws, and when the
        // routine is destroyed half way.
        const ScopeGuard unblock([blocker = blocker] {
            // The lambda has its own copy of the reference, and tests it because the blocker may
            // be gone by then.
            if (blocker) blocker->SetEnabled(false);
        });
        while (advance(work)) co_yield work->Current();
    }

    SequencePtr work;
    Ref<Component> blocker;
};

}  // namespace

void ConnectivityIcon::Describe(Type<ConnectivityIcon>& type) {
    type.Base<Component>()
        .Field("Animator", &ConnectivityIcon::Animator)
        .Field("GamepadInputBlocker", &ConnectivityIcon::GamepadInputBlocker)
        .Operation("SetVisible", &ConnectivityIcon::SetVisible);
}

void ConnectivityIcon::SetVisible(bool visible) {
    Animator->sceneObject().SetActive(true);
    Animator->SetBool("Visible", visible);
    // Showing by hand leaves the blocker as it is; only the decorator enables it.
    if (!visible) GamepadInputBlocker->SetEnabled(false);
}

void DiskAccessIcon::Describe(Type<DiskAccessIcon>& type) {
    type.Base<Component>().Field("Animator", &DiskAccessIcon::Animator);
}

DecoratorTo<CommandPtr> WithConnectivityIcon() {
    return {[](const SequencePtr& work) -> CommandPtr {
        // Looked up when the decorator is applied, not when it is made.
        const auto icon = core::Finder::TryFind<ConnectivityIcon>();
        if (!icon) return AsCommand(work);
        icon->GamepadInputBlocker->SetEnabled(true);
        return std::make_shared<UnblockAfter>(work | WithAnimationParameter(icon->Animator, "Visible", true),
                                              icon->GamepadInputBlocker);
    }};
}

DecoratorTo<CommandPtr> WithDiskAccessIcon() {
    return {[](const SequencePtr& work) -> CommandPtr {
        const auto icon = core::Finder::TryFind<DiskAccessIcon>();
        if (!icon) return AsCommand(work);
        // Work that is over after one second leaves the icon up for two more.
        return AsCommand(work | WithAnimationParameter(icon->Animator, "Visible", true, MinDiskAccessSeconds));
    }};
}

}  // namespace kvr::ui
