#pragma once

namespace kvr::ui {

void RegisterGeometryTypes();

}  // namespace kvr::ui
