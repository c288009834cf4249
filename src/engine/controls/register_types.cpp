/*
 * Hands the event system and the controls to the type registry in two batches; a control named in
 * neither list is not registered by this call.
 */
#include "engine/controls/register_types.h"

#include "engine/controls/button.h"
#include "engine/controls/dropdown.h"
#include "engine/controls/input_field.h"
#include "engine/controls/scroll_view.h"
#include "engine/controls/slider.h"
#include "engine/controls/toggle.h"
#include "engine/events/event_system.h"
#include "engine/types/type_registry.h"

namespace kvr::engine {

void RegisterControlTypes() {
    Types::Register<EventSystem, Selectable, Button, Toggle, ToggleGroup, ScrollView>();
    Types::Register<Slider, Scrollbar, Dropdown, RichDropdown, InputField, RichInputField>();
}

}  // namespace kvr::engine
