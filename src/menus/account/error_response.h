#pragma once

#include <optional>
#include <string>

#include "engine/types/type.h"

namespace kvr::menus {

/// The body of a failed account request, whose message the account dialogs show.
struct ErrorResponse {
    static void Describe(engine::Type<ErrorResponse>& type);

    std::optional<std::string> Message;
};

}  // namespace kvr::menus
