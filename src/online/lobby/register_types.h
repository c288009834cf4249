#pragma once

namespace kvr::online {

void RegisterLobbyTypes();

}  // namespace kvr::online
