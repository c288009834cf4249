#pragma once

namespace kvr::companion {

void RegisterTooltipTypes();

}  // namespace kvr::companion
