/*
 * Registers the deck requests, the server's answers and notices, and the two validation types with
 * the engine's type registry, in one call.
 */
#include "net/decks/register_types.h"

#include "engine/types/type_registry.h"
#include "net/decks/deck_messages.h"

namespace kvr::net {

void RegisterDeckTypes() {
    using engine::Types::Register;
    Register<SaveDeck, DeleteDeck, DeckValidationResult, DeckValidationDetail>();
    Register<OnlineDecksFound, DeckSaved, DeckPropertiesSaved, DeckDeleted, DecksDeleted>();
    Register<DeckSaveFailed, DeleteDeckFailed, DeckRetrievalFailed>();
}

}  // namespace kvr::net
