#include "input/presses/register_types.h"

#include "engine/types/type_registry.h"
#include "input/clicks/click_dispatcher.h"
#include "input/filters/delay_repeated_input_direction.h"
#include "input/filters/input_cooldown_pass_through.h"
#include "input/filters/press_filters.h"
#include "input/gestures/drag_dispatcher.h"
#include "input/gestures/multitouch_input_manager.h"
#include "input/gestures/touch_swipe_handler.h"
#include "input/gestures/two_finger_gestures.h"
#include "input/mouse/custom_layer_override.h"
#include "input/mouse/mouse_manager.h"
#include "input/widgets/input_widgets.h"
#include "input/widgets/scroll_on_axis_input.h"

namespace kvr::input {

void RegisterPressTypes() {
    using engine::Types::Register;
    Register<InputManager, ClickDispatcher, MouseManager, CustomLayerMouseManagerOverride>();
    Register<DragDispatcher, MultitouchInputManager, PinchGesture, RotateGesture>();
    Register<TouchSwipeHandler, TouchSwipeRaycastTarget>();
    Register<FilteredPressEventActions, FilterPressByTouch, FilterPressWithinHierarchy, MouseButtonFilter>();
    Register<InputCooldownPassThrough, DelayRepeatedInputDirection>();
    Register<ScrollOnAxisInput, KVRButton, MobileKeyboardInputField, ForceSwitchKeyboard>();
}

}  // namespace kvr::input
