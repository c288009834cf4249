#pragma once

namespace kvr::ui {

void RegisterDialogTypes();

}  // namespace kvr::ui
