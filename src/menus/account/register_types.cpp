#include "menus/account/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/account/error_response.h"
#include "menus/account/login_form.h"

namespace kvr::menus {

void RegisterAccountTypes() {
    engine::Types::Register<LoginForm, LogOutConfirmation, ErrorResponse>();
}

}  // namespace kvr::menus
