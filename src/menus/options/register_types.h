#pragma once

namespace kvr::menus {

void RegisterOptionsTypes();

}  // namespace kvr::menus
