#pragma once

namespace kvr::companion {

void RegisterWidgetTypes();

}  // namespace kvr::companion
