#pragma once

namespace kvr::menus {

void RegisterNewsTypes();

}  // namespace kvr::menus
