#pragma once

namespace kvr::playmat {

void RegisterViewTypes();

}  // namespace kvr::playmat
