#pragma once

namespace kvr::menus {

void RegisterBadgeTypes();

}  // namespace kvr::menus
