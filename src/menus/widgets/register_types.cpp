#include "menus/widgets/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/widgets/confirm_or_cancel_dialog.h"
#include "menus/widgets/small_widgets.h"

namespace kvr::menus {

void RegisterWidgetTypes() {
    engine::Types::Register<ConfirmOrCancelDialog, OpenURLButton, ActivateWithIntPrefDefinition, FireEventOnKeyPress,
                            ToggleSwitchEvents, GotoChallenges>();
}

}  // namespace kvr::menus
