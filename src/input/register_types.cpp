#include "input/register_types.h"

#include "engine/types/type_registry.h"
#include "input/actions/register_global_input.h"
#include "input/clicks/click_dispatcher.h"
#include "input/contexts/create_input_context.h"
#include "input/dispatch/selected_object_event_dispatcher.h"
#include "input/filters/delay_repeated_input_direction.h"
#include "input/filters/input_cooldown_pass_through.h"
#include "input/filters/press_filters.h"
#include "input/gestures/drag_dispatcher.h"
#include "input/gestures/multitouch_input_manager.h"
#include "input/gestures/touch_swipe_handler.h"
#include "input/gestures/two_finger_gestures.h"
#include "input/module/activation.h"
#include "input/module/composite_input_module.h"
#include "input/module/input_relays.h"
#include "input/module/module_type.h"
#include "input/mouse/custom_layer_override.h"
#include "input/mouse/mouse_manager.h"
#include "input/navigation/advanced_selectable_navigation.h"
#include "input/navigation/axial_selection_navigator.h"
#include "input/navigation/grid_navigation.h"
#include "input/navigation/select_in_hierarchy.h"
#include "input/widgets/input_widgets.h"
#include "input/widgets/scroll_on_axis_input.h"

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
    Register<GridNavigation>();
    Register<InputManager, ClickDispatcher, MouseManager, CustomLayerMouseManagerOverride>();
    Register<DragDispatcher, MultitouchInputManager, PinchGesture, RotateGesture>();
    Register<TouchSwipeHandler, TouchSwipeRaycastTarget>();
    Register<FilteredPressEventActions, FilterPressByTouch, FilterPressWithinHierarchy, MouseButtonFilter>();
    Register<InputCooldownPassThrough, DelayRepeatedInputDirection>();
    Register<ScrollOnAxisInput, KVRButton, MobileKeyboardInputField, ForceSwitchKeyboard>();
}

}  // namespace kvr::input
