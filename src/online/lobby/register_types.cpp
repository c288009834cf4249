#include "online/lobby/register_types.h"

#include "engine/types/type_registry.h"

namespace kvr::online {

void RegisterLobbyTypes() {}

}  // namespace kvr::online
