#pragma once

namespace kvr::menus {

/// The main menu, its sub-menu and bar, the scene's way in and its start-up prompts.
void RegisterMainTypes();

}  // namespace kvr::menus
