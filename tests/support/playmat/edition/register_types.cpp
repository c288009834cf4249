/*
 * Makes the edition's commands, results dialog and screen components known to the type registry,
 * then enters its own command for the GameEnded message. A test calls it once its process is ready
 * to register types.
 */
#include "support/playmat/edition/register_types.h"

#include "engine/types/type_registry.h"
#include "match/commands/message_commands.h"
#include "support/playmat/edition/edition_hud.h"
#include "support/playmat/edition/edition_results.h"
#include "support/playmat/edition/edition_view_commands.h"

namespace kvr::testing {

void RegisterEditionPlaymatTypes() {
    engine::Types::Register<EditionPlayCommand, EditionAimCommand, EditionResultsDialog, EditionOfferLight,
                            EditionMatchHud, EditionPileLabel>();
    match::MessageCommands::Register<EditionMatchEndCommand, match::GameEnded>(true);
}

}  // namespace kvr::testing
