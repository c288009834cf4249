#pragma once

namespace kvr::net {

void RegisterErrorTypes();

}  // namespace kvr::net
