#pragma once

#include <optional>
#include <string>

#include "core/ids/id_kinds.h"

namespace kvr::net {

/// Something that a player may choose to do in a match.
struct SelectableAction {
    static void Describe(engine::Type<SelectableAction>& type);

    std::optional<core::GameID> GameID;
    std::optional<core::AbilityID> ActionID;
    std::optional<std::string> Description;
    std::optional<std::string> SelectionType;
};

}  // namespace kvr::net
