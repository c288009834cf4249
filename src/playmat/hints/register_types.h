#pragma once

namespace kvr::playmat {

void RegisterHintTypes();

}  // namespace kvr::playmat
