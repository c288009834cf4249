#pragma once

namespace kvr::online {

void RegisterMatchmakingTypes();

}  // namespace kvr::online
