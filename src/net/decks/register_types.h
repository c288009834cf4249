#pragma once

namespace kvr::net {

void RegisterDeckTypes();

}  // namespace kvr::net
