#pragma once

namespace kvr::menus {

/// The main menu, its sub-menu and bar, and the scene's way in.
void RegisterMainTypes();

}  // namespace kvr::menus
