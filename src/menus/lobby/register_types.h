#pragma once

namespace kvr::menus {

void RegisterLobbyTypes();

}  // namespace kvr::menus
