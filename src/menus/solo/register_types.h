#pragma once

namespace kvr::menus {

void RegisterSoloTypes();

}  // namespace kvr::menus
