/*
 * Enters the account menus' forms, dialogs and records in the engine's type registry.
 */
#include "menus/account/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/account/error_response.h"
#include "menus/account/eula_renderer.h"
#include "menus/account/feedback_dialog.h"
#include "menus/account/login_form.h"
#include "menus/account/password_dialogs.h"

namespace kvr::menus {

void RegisterAccountTypes() {
    engine::Types::Register<LoginForm, LogOutConfirmation, EulaRenderer, ThanksForRegisteringDialogRenderer,
                            FeedBackDialog, FeedbackData, ErrorResponse>();
    // The two commands in password_dialogs.h are not registered; only its dialogs and the menu
    // marker are.
    engine::Types::Register<ChangePasswordDialog, ResetPasswordDialog, ChangePasswordMenu>();
}

}  // namespace kvr::menus
