#pragma once

namespace kvr::ui {

void RegisterKeyTypes();

}  // namespace kvr::ui
