#pragma once

namespace kvr::ui {

void RegisterPromptTypes();

}  // namespace kvr::ui
