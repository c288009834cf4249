#pragma once

namespace kvr::ui {

void RegisterFeatureTypes();

}  // namespace kvr::ui
