#pragma once

namespace kvr::engine {

/// Makes the engine's components, assets and file formats known to scene data. A new `Engine` calls it.
void RegisterTypes();

}  // namespace kvr::engine
