#pragma once

namespace kvr::ui {

void RegisterPoolTypes();

}  // namespace kvr::ui
