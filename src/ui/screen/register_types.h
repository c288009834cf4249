#pragma once

namespace kvr::ui {

void RegisterScreenTypes();

}  // namespace kvr::ui
