#pragma once

namespace kvr::ui {

void RegisterPlatformTypes();

}  // namespace kvr::ui
