#pragma once

namespace kvr::playmat {

void RegisterMonitorTypes();

}  // namespace kvr::playmat
