#pragma once

#include "companion/tooltips/plon_tooltip.h"
#include "engine/picking/collider.h"

namespace kvr::companion {

class ScreenController;

/// A tooltip for the collider on its object.
class PlonColliderTooltip : public PlonTooltip, public engine::IColliderPointerHandler {
public:
    static void Describe(engine::Type<PlonColliderTooltip>& type);

    void OnColliderEnter() override { OnPointerEnter(); }
    void OnColliderExit() override { leave(); }
};

/// A collider's tooltip that stays away while a prompt blocks the 3D scene.
class CompanionsColliderTooltip final : public PlonColliderTooltip {
public:
    static void Describe(engine::Type<CompanionsColliderTooltip>& type);

    void OnColliderEnter() override;
    void OnFrame() override;

private:
    bool worldIsInteractable();

    engine::Ref<ScreenController> screenController;
};

}  // namespace kvr::companion
