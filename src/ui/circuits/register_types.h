#pragma once

namespace kvr::ui {

void RegisterCircuitTypes();

}  // namespace kvr::ui
