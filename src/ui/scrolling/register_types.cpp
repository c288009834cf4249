/*
 * Registers the three scrolling components with the type registry in one call; a component missing
 * from the list is not registered here.
 */
#include "ui/scrolling/register_types.h"

#include "engine/types/type_registry.h"
#include "ui/scrolling/auto_scroll_on_select.h"
#include "ui/scrolling/scrollbar_auto_hider.h"
#include "ui/scrolling/zipper_layout.h"

namespace kvr::ui {

using namespace engine;

void RegisterScrollingTypes() {
    Types::Register<ScrollbarAutoHider, WuxContinueAutoScrollOnSelect, ZipperLayout>();
}

}  // namespace kvr::ui
