#pragma once

namespace kvr::ui {

void RegisterTextTypes();

}  // namespace kvr::ui
