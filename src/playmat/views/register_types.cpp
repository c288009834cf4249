/*
 * Registers the layout, the fan view and the other view types with the engine's type registry in
 * one call.
 */
#include "playmat/views/register_types.h"

#include "engine/types/type_registry.h"
#include "playmat/views/detail_views.h"
#include "playmat/views/fan_view.h"

namespace kvr::playmat {

void RegisterViewTypes() {
    engine::Types::Register<FanLayout, FanView, GrytColliderView, GrytParameters, GrytOnChildren, GrytTextView,
                            GrytText, GrytInstantiator, ColliderProxy>();
}

}  // namespace kvr::playmat
