#pragma once

namespace kvr::menus {

/// Registers the menus, their widgets, the news tiles' types and wire records, and the progression's types.
void RegisterTypes();

}  // namespace kvr::menus
