#pragma once

namespace kvr::rules {

void RegisterTypes();

}  // namespace kvr::rules
