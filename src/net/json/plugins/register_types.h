#pragma once

namespace kvr::net {

void RegisterCodecPlugIns();

}  // namespace kvr::net
