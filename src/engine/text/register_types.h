#pragma once

namespace kvr::engine {

/// The font formats.
void RegisterTextTypes();

}  // namespace kvr::engine
