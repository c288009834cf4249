#pragma once

namespace kvr::ui {

void RegisterWidgetTypes();

}  // namespace kvr::ui
