#pragma once

namespace kvr::menus {

void RegisterLeaderboardTypes();

}  // namespace kvr::menus
