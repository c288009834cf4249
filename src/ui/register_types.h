#pragma once

namespace kvr::ui {

/// Makes this library's components known to scene data.
void RegisterTypes();

}  // namespace kvr::ui
