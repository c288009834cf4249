/*
 * Registers the tooltip components in one call.
 */
#include "companion/tooltips/register_types.h"

#include "companion/tooltips/base_gryt.h"
#include "companion/tooltips/collider_tooltips.h"
#include "companion/tooltips/gryt_manager.h"
#include "companion/tooltips/plon_tooltip.h"
#include "engine/types/type_registry.h"

namespace kvr::companion {

void RegisterTooltipTypes() {
    using engine::Types::Register;
    // BaseGryt is not listed, though the pop-ups name it as their base: it is abstract and cannot
    // be created itself.
    Register<GrytManager, DisableGryt, HinterGryt>();
    Register<OverlayUI, PlonTooltip, PlonColliderTooltip, CompanionsColliderTooltip>();
}

}  // namespace kvr::companion
