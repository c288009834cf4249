/*
 * Enters the components of the widgets in the engine's type registry with one call;
 * `OpenPlatformStore` is a command and is not among them.
 */
#include "menus/widgets/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/widgets/confirm_or_cancel_dialog.h"
#include "menus/widgets/small_widgets.h"
#include "menus/widgets/text_fitted_panel.h"

namespace kvr::menus {

void RegisterWidgetTypes() {
    engine::Types::Register<ConfirmOrCancelDialog, OpenURLButton, ActivateWithIntPrefDefinition, FireEventOnKeyPress,
                            ToggleSwitchEvents, GotoChallenges, TextFittedPanel>();
}

}  // namespace kvr::menus
