/*
 * Hands the piece monitor, the selection notifiers, the validators with their resolvers and the
 * name renderer to the engine's type registry. `NameDataComponent`, which declares no `Describe`,
 * is not among them.
 */
#include "playmat/monitor/register_types.h"

#include "engine/types/type_registry.h"
#include "playmat/monitor/name_label.h"
#include "playmat/monitor/piece_monitor.h"
#include "playmat/monitor/validators.h"

namespace kvr::playmat {

void RegisterMonitorTypes() {
    engine::Types::Register<BoardgamePieceMonitor, SelectionIDProvider, SelectionNodeChangedNotifier,
                            CurrentEventSystemSelection, BoardgamePieceMonitorValidTargetsValidator,
                            EntityListSelectableValidator, InputTypeActiveValidator, ActiveValidationResolver,
                            SelectableValidationResolver, DirtySelectableValidator, NameDataRenderer>();
}

}  // namespace kvr::playmat
