/*
 * Feeds collider events into the same hover timing that canvas tooltips use. The companions'
 * variant also asks the screen controller, both on entry and while the pointer stays.
 */
#include "companion/tooltips/collider_tooltips.h"

#include "companion/shell/screen_controller.h"
#include "core/services/finder.h"

namespace kvr::companion {

using namespace engine;

void PlonColliderTooltip::Describe(Type<PlonColliderTooltip>& type) {
    type.Base<PlonTooltip>();
}

void CompanionsColliderTooltip::Describe(Type<CompanionsColliderTooltip>& type) {
    type.Base<PlonColliderTooltip>();
}

void CompanionsColliderTooltip::OnColliderEnter() {
    if (worldIsInteractable()) PlonColliderTooltip::OnColliderEnter();
}

// Ends the tooltip without waiting for an exit event. The pointer is forgotten too, so unblocking
// the scene does not bring it back until the next enter.
void CompanionsColliderTooltip::OnFrame() {
    if (isPointerEntered && !worldIsInteractable()) leave();
}

bool CompanionsColliderTooltip::worldIsInteractable() {
    if (!screenController) screenController = core::Finder::FindOrThrow<ScreenController>();
    return screenController->IsWorldSpaceInteractable();
}

}  // namespace kvr::companion
