#pragma once

namespace kvr::menus {

/// Registers the news tiles' types and wire records, and the progression's types.
void RegisterTypes();

}  // namespace kvr::menus
