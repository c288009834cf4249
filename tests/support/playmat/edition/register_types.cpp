#include "support/playmat/edition/register_types.h"

#include "core/localization/l.h"
#include "engine/types/type_registry.h"
#include "match/commands/message_commands.h"
#include "support/playmat/edition/edition_results.h"
#include "support/playmat/edition/edition_view_commands.h"

namespace kvr::testing {

void RegisterEditionPlaymatTypes() {
    engine::Types::Register<EditionPlayCommand, EditionAimCommand, EditionResultsDialog>();
    match::MessageCommands::Register<EditionMatchEndCommand, match::GameEnded>(true);
}

void AddEditionTexts() {
    core::L::Localizer().SetPairs({{"edition.prompt.play", "Play a card from your hand"},
                                   {"edition.pass", "Pass"},
                                   {"edition.go_on", "Go on"},
                                   {"edition.results.you", "You"},
                                   {"edition.results.them", "Computer"},
                                   {"edition.results.won", "You won"},
                                   {"edition.results.lost", "You lost"},
                                   {"edition.results.draw", "A draw"},
                                   {"edition.results.continue", "Continue"}});
}

}  // namespace kvr::testing
