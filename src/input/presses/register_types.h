#pragma once

namespace kvr::input {

/// The input and mouse managers, and the recognisers, filters and widgets around them.
void RegisterPressTypes();

}  // namespace kvr::input
