#pragma once

#include <functional>
#include <string>

#include "engine/base/value.h"

namespace kvr::engine {

class AssetLibrary;

/// A JSON file with all its reuse worked out: "use", "with", "parameters", "each", "override" and "$" names are gone,
/// and plain objects, components and fields remain. docs/scenes.md describes them.
/// Throws `FormatException` for a file that includes itself or that grows beyond reason.
Value ExpandFile(AssetLibrary& library, const std::string& file);

/// Whether the screen is a phone's, whose files and theme take their "compact" entries. Installing a device gives the
/// rule; until then no compact entry applies.
void SetCompactLayoutRule(std::function<bool()> rule);

}  // namespace kvr::engine
