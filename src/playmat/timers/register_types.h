#pragma once

namespace kvr::playmat {

void RegisterTimerTypes();

}  // namespace kvr::playmat
