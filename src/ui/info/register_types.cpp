/*
 * Makes the info views and the hierarchy viewer, with their helper components, known to the
 * engine's type registry.
 */
#include "ui/info/register_types.h"

#include "engine/types/type_registry.h"
#include "ui/info/hierarchy_viewer.h"
#include "ui/info/info_views.h"

namespace kvr::ui {

using namespace engine;

void RegisterInfoTypes() {
    Types::Register<InfoView, InfoViewManager, ShowInfoViewOnTapAndHold>();
    Types::Register<HierarchyInfoRenderer, HierarchyItemRenderer>();
}

}  // namespace kvr::ui
