#pragma once

namespace kvr::menus {

void RegisterProgressTypes();

}  // namespace kvr::menus
