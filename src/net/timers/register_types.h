#pragma once

namespace kvr::net {

void RegisterTimerTypes();

}  // namespace kvr::net
