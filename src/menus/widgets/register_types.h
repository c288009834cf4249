#pragma once

namespace kvr::menus {

void RegisterWidgetTypes();

}  // namespace kvr::menus
