#pragma once

namespace kvr::menus {

/// Registers the news tiles' types and wire records.
void RegisterTypes();

}  // namespace kvr::menus
