/*
 * Hands the widget components to the engine's type registry in two calls. A component's class has
 * to stand in one of the two lists to be registered by this function.
 */
#include "ui/widgets/register_types.h"

#include "engine/types/type_registry.h"
#include "ui/widgets/animated_toggle.h"
#include "ui/widgets/button_widgets.h"
#include "ui/widgets/canvas_group_widgets.h"
#include "ui/widgets/selectable_validator.h"

namespace kvr::ui {

using namespace engine;

void RegisterWidgetTypes() {
    Types::Register<AnimatedToggle, AnimatedToggleGroup, CanvasInteractionController,
                    RecycleCanvasGroupNonInteractable>();
    Types::Register<DisableButtonText, InteractableColor, ButtonWithLocalizer, EmptyImage, SortingLayerExposed,
                    SelectableValidator>();
}

}  // namespace kvr::ui
