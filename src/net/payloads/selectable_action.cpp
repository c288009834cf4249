/*
 * Binds a player's possible action to its four field names; it is plain data, with neither a
 * message base nor a mark.
 */
#include "net/payloads/selectable_action.h"

namespace kvr::net {

using engine::Type;

void SelectableAction::Describe(Type<SelectableAction>& type) {
    type.Field("gameID", &SelectableAction::GameID)
        .Field("actionID", &SelectableAction::ActionID)
        .Field("description", &SelectableAction::Description)
        .Field("selectionType", &SelectableAction::SelectionType);
}

}  // namespace kvr::net
