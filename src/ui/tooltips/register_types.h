#pragma once

namespace kvr::ui {

void RegisterTooltipTypes();

}  // namespace kvr::ui
