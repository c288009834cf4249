#pragma once

namespace kvr::app {

/// Makes this library's classes known to scene data.
void RegisterTypes();

}  // namespace kvr::app
