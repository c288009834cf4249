/*
 * Registers the catalog's records, entry renderer and dialogs with the engine's type registry, and
 * the rule book chooser in a second call.
 */
#include "menus/catalog/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/catalog/catalog_dialog.h"
#include "menus/catalog/rules_choice_dialog.h"

namespace kvr::menus {

void RegisterCatalogTypes() {
    engine::Types::Register<CatalogEntry, Catalog, CatalogEntryRenderer, CatalogDialog, UpgradeDialog>();
    engine::Types::Register<RulesCollection, RulesChoiceDialog>();
}

}  // namespace kvr::menus
