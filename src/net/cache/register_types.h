#pragma once

namespace kvr::net {

void RegisterCacheTypes();

}  // namespace kvr::net
