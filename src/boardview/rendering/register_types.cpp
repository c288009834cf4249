/*
 * Registers the component types of two parallel rendering chains: the static path, root and
 * animator of each, and the concrete modules that run under a `ZindleRenderRoot`.
 */
#include "boardview/rendering/register_types.h"

#include "boardview/rendering/render_animator.h"
#include "boardview/rendering/root_modules.h"
#include "engine/types/type_registry.h"

namespace kvr::boardview {

void RegisterRenderingTypes() {
    using engine::Types::Register;
    Register<ZindleStaticPath, ZindleRenderRoot, ZindleRenderAnimator>();
    Register<StretchCurveRootModule, TransformBlendRootModule, OffsetWithPathRootModule, AttachUnitRootModule,
             ShowUnitRootModule, CameraRelativePositionRootModule>();
    Register<RenderRootStaticPath, RenderRoot, RenderAnimator>();
}

}  // namespace kvr::boardview
