#pragma once

namespace kvr::playmat {

void RegisterPointerTypes();

}  // namespace kvr::playmat
