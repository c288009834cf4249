#pragma once

namespace kvr::menus {

void RegisterContinueTypes();

}  // namespace kvr::menus
