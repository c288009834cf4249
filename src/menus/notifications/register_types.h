#pragma once

namespace kvr::menus {

/// The pop-ups about online games.
void RegisterNotificationTypes();

}  // namespace kvr::menus
