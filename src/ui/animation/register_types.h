#pragma once

namespace kvr::ui {

void RegisterAnimationTypes();

}  // namespace kvr::ui
