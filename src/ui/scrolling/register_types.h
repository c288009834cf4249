#pragma once

namespace kvr::ui {

void RegisterScrollingTypes();

}  // namespace kvr::ui
