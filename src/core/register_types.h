#pragma once

namespace kvr::core {

/// Lets data name the classes of this library.
void RegisterTypes();

}  // namespace kvr::core
