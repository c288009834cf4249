/*
 * Binds the key `message`, from which the registration failure text is read.
 */
#include "menus/account/error_response.h"

namespace kvr::menus {

void ErrorResponse::Describe(engine::Type<ErrorResponse>& type) {
    type.Named("kvr.src.menus.ErrorResponse").Field("message", &ErrorResponse::Message);
}

}  // namespace kvr::menus
