/*
 * Makes the tab navigation and button event components known to the engine's type registry.
 */
#include "ui/keys/register_types.h"

#include "engine/types/type_registry.h"
#include "ui/keys/button_press_events.h"
#include "ui/keys/tab_navigation.h"

namespace kvr::ui {

using namespace engine;

void RegisterKeyTypes() {
    Types::Register<TabNavigation, EventOnButtonPress, EventOnGlobalButtonPress>();
}

}  // namespace kvr::ui
