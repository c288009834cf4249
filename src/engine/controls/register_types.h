#pragma once

namespace kvr::engine {

/// The event system and the controls.
void RegisterControlTypes();

}  // namespace kvr::engine
