#pragma once

namespace kvr::playmat {

void RegisterHudTypes();

}  // namespace kvr::playmat
