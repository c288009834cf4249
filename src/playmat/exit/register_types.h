#pragma once

namespace kvr::playmat {

void RegisterExitTypes();

}  // namespace kvr::playmat
