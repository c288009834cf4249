#pragma once

namespace kvr::app {

/// Makes this library's classes known to scene data.
void RegisterTypes();
/// The same for the whole framework: every library from the core up to this one.
void RegisterFrameworkTypes();

}  // namespace kvr::app
