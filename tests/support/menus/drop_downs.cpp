/*
 * Finds an open drop-down's entry by counting the usable toggles that have a `DropdownList` above
 * them.
 */
#include "support/menus/drop_downs.h"

#include "engine/controls/dropdown_list.h"
#include "engine/controls/toggle.h"
#include "support/engine/tap_targets.h"

namespace kvr::testing {

using namespace engine;

std::optional<Vector2> EntryPointOf(int index) {
    int seen = 0;
    for (const Ref<Selectable>& control : Selectable::All()) {
        const auto entry = control.As<Toggle>();
        if (!entry || !entry->IsUsable() || !entry->sceneObject().GetComponentInParent<DropdownList>()) continue;
        // Skipped controls do not count, so index 0 is the first match; an index past the last
        // gives none.
        if (seen++ == index) return TapPointOf(*entry);
    }
    return std::nullopt;
}

}  // namespace kvr::testing
