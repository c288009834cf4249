#pragma once

namespace kvr::menus {

void RegisterPlatformTypes();

}  // namespace kvr::menus
