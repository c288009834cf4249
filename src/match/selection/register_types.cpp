/*
 * Enters the selection and prediction types into the engine's type registry, and binds
 * SelectionOffer to net::SelectionMessage among the message commands. Neither function calls the
 * other, so a setup that needs both sets has to call both.
 */
#include "match/selection/register_types.h"

#include "engine/types/type_registry.h"
#include "match/commands/message_commands.h"
#include "match/prediction/prescience_authority.h"
#include "match/selection/quillan_selection_node_factory.h"
#include "match/selection/selection.h"
#include "match/selection/selection_command.h"
#include "match/selection/selection_node_command_factory.h"
#include "match/selection/selection_offer.h"

namespace kvr::match {

void RegisterSelectionTypes() {
    engine::Types::Register<Selection, SelectionRegistrar, PrescienceAuthority, SelectionCommand, NullSelectionCommand,
                            FlavoredSelectionNodeCommandFactory>();
}

void RegisterSelectionCommands() {
    MessageCommands::Register<SelectionOffer, net::SelectionMessage>();
}

}  // namespace kvr::match
