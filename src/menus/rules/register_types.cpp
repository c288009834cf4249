/*
 * Registers the rules dialog, the button that opens it and the table of contents with the engine's
 * type registry.
 */
#include "menus/rules/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/rules/rules_dialog.h"
#include "menus/rules/table_of_contents.h"

namespace kvr::menus {

void RegisterRulesTypes() {
    engine::Types::Register<TOCSection, TOCSectionRow, TableOfContentsView, RulesDialog, ShowRulesButton>();
}

}  // namespace kvr::menus
