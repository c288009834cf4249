/*
 * Hands the dialog, click shield, spinner and icon components to the engine's type registry.
 */
#include "ui/dialogs/register_types.h"

#include "engine/types/type_registry.h"
#include "ui/dialogs/activity_icons.h"
#include "ui/dialogs/click_shield.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_back_events.h"
#include "ui/dialogs/dialog_renderer_stack.h"
#include "ui/dialogs/spinner.h"

namespace kvr::ui {

using namespace engine;

void RegisterDialogTypes() {
    // MultiResultDialog is in neither list; its pure virtual members rule out an instance of it.
    Types::Register<ClickShield, DialogRendererStack, DialogRendererHardwareBackEvents, OkDialog, ErrorDialog>();
    Types::Register<WuxSpinner, ConnectivityIcon, DiskAccessIcon>();
}

}  // namespace kvr::ui
