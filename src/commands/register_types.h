#pragma once

namespace kvr::commands {

/// Makes this library's components known to scene data.
void RegisterTypes();

}  // namespace kvr::commands
