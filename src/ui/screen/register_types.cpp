/*
 * Registers the safe area and cursor components. CursorRecord is a plain struct, not a component,
 * and is not listed.
 */
#include "ui/screen/register_types.h"

#include "engine/types/type_registry.h"
#include "ui/screen/cursor_manager.h"
#include "ui/screen/safe_area.h"

namespace kvr::ui {

using namespace engine;

void RegisterScreenTypes() {
    Types::Register<SafeAreaManager, SafeAreaTransform, CursorDefinition, CursorManager>();
}

}  // namespace kvr::ui
