#pragma once

namespace kvr::menus {

/// The catalog of the publisher's games and the upgrade dialog.
void RegisterCatalogTypes();

}  // namespace kvr::menus
