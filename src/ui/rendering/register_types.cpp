/*
 * Registers RendererManager with the type registry, so that scene data can use it.
 */
#include "ui/rendering/register_types.h"

#include "engine/types/type_registry.h"
#include "ui/rendering/renderer_manager.h"

namespace kvr::ui {

using namespace engine;

void RegisterRenderingTypes() {
    Types::Register<RendererManager>();
}

}  // namespace kvr::ui
