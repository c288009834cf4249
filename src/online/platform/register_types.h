#pragma once

namespace kvr::online {

void RegisterPlatformTypes();

}  // namespace kvr::online
