#pragma once

namespace kvr::ui {

void RegisterPopupTypes();

}  // namespace kvr::ui
