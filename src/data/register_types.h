#pragma once

namespace kvr::data {

/// Lets data name the classes of this library.
void RegisterTypes();

}  // namespace kvr::data
