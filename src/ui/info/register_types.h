#pragma once

namespace kvr::ui {

void RegisterInfoTypes();

}  // namespace kvr::ui
