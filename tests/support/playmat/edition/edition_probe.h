#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/ids/id_kinds.h"
#include "engine/maths/rect.h"

namespace kvr::testing {

/// Where the player may tap, in screen pixels, once the board is still.
struct EditionScreen {
    /// Each usable control by name.
    std::map<std::string, engine::Rect> controls;
    /// Each piece on the board, and each pile that takes dropped pieces, by the id of its entity.
    std::map<core::EntityID, engine::Rect> pieces;
};

/// None while a message waits, a command runs or a piece is under way.
std::optional<EditionScreen> ProbeEditionScreen();

}  // namespace kvr::testing
