#pragma once

namespace kvr::ui {

void RegisterRenderingTypes();

}  // namespace kvr::ui
