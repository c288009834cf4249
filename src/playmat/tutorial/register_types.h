#pragma once

namespace kvr::playmat {

void RegisterTutorialTypes();

}  // namespace kvr::playmat
