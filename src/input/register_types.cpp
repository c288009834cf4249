#include "input/register_types.h"

#include "engine/types/type_registry.h"
#include "input/actions/register_global_input.h"
#include "input/contexts/create_input_context.h"
#include "input/dispatch/selected_object_event_dispatcher.h"
#include "input/module/activation.h"
#include "input/module/composite_input_module.h"
#include "input/module/input_relays.h"
#include "input/module/module_type.h"
#include "input/navigation/advanced_selectable_navigation.h"
#include "input/navigation/axial_selection_navigator.h"
#include "input/navigation/select_in_hierarchy.h"
#include "input/presses/register_types.h"

namespace kvr::input {

void RegisterTypes() {
    using engine::Types::Register;
    Register<GlobalInputDispatcher, RegisterGlobalInputActions, TryClickButtonOnInput, TryFlipToggleOnInput>();
    Register<InputContextManager, CreateExplicitInputContext, CreateHeirarchicalInputContext>();
    Register<CreateMultiHeirarchyInputContext, TerminateHeirarchicalContextTree,
             CreateBlockingInputContextForCanvasGroup>();
    Register<CompositeInputModule, EngineInputDetector, PointerEventDispatcher, SelectedObjectEventDispatcher>();
    Register<ActivateModuleOnGamepadInput, ActivateModuleOnMouseOrTouchInput, ContextualOnActivationSelector>();
    Register<CurrentInputModuleType, ActivateOnInputModuleType, ImageEnabledOnInputModuleType>();
    Register<SetInteractableOnInputModuleType, EventsForInputModuleActivation>();
    Register<EventsForButtonPressInput, EventsForSelectionState>();
    Register<NoNavigationNavigator, AxialSelectionNavigator, AdvancedSelectableNavigation, SelectInHierarchy>();
    RegisterPressTypes();
}

}  // namespace kvr::input
