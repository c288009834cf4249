#pragma once

namespace kvr::menus {

void RegisterFriendTypes();

}  // namespace kvr::menus
