/*
 * Binds the members of the deck records and messages to the names they have on the wire. The
 * messages also take in the fields of their network event base, while the two validation types
 * carry a JSON message mark instead. The quoted names are shared with the server, so a member can
 * be renamed here alone but a quoted name cannot.
 */
#include "net/decks/deck_messages.h"

#include "net/json/message_marks.h"

namespace kvr::net {

using engine::Type;

// A deck has neither base nor mark, since it travels inside `SaveDeck`, `DeckSaved` and
// `OnlineDecksFound`.
void SerializableDeck::Describe(Type<SerializableDeck>& type) {
    type.Field("deckID", &SerializableDeck::DeckID)
        .Field("deckName", &SerializableDeck::Name)
        .Field("deckLocked", &SerializableDeck::DeckLocked)
        .Field("attributes", &SerializableDeck::Attributes)
        .Field("piles", &SerializableDeck::Piles);
}

void DeckValidationDetail::Describe(Type<DeckValidationDetail>& type) {
    type.Mark(KvrJsonMessageAttribute{})
        .Field("explanation", &DeckValidationDetail::Explanation)
        .Field("failureType", &DeckValidationDetail::FailureType)
        .Field("offendingArchetypeIDs", &DeckValidationDetail::OffendingArchetypeIDs)
        .Field("additionalData", &DeckValidationDetail::additionalData);
}

// The format's id travels as "format", beside its separate "formatName".
void DeckValidationResult::Describe(Type<DeckValidationResult>& type) {
    type.Mark(KvrJsonMessageAttribute{})
        .Field("deckID", &DeckValidationResult::DeckID)
        .Field("format", &DeckValidationResult::DeckFormatID)
        .Field("formatName", &DeckValidationResult::FormatName)
        .Field("valid", &DeckValidationResult::Valid)
        .Field("results", &DeckValidationResult::Results);
}

// The deck's id goes inside "deck"; there is no "deckID" beside it, as there is in `DeckSaved`.
void SaveDeck::Describe(Type<SaveDeck>& type) {
    type.Base<NetworkMessageEvent>().Field("deck", &SaveDeck::Deck);
}

void DeleteDeck::Describe(Type<DeleteDeck>& type) {
    type.Base<NetworkMessageEvent>().Field("deckID", &DeleteDeck::DeckID);
}

void OnlineDecksFound::Describe(Type<OnlineDecksFound>& type) {
    type.Base<NetworkMessageEvent>().Field("decks", &OnlineDecksFound::Decks);
}

// The id stands beside the deck because the deck itself is optional. The member `Validation`
// travels as "validationResults".
void DeckSaved::Describe(Type<DeckSaved>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("deckID", &DeckSaved::DeckID)
        .Field("deck", &DeckSaved::Deck)
        .Field("validationResults", &DeckSaved::Validation);
}

void DeckPropertiesSaved::Describe(Type<DeckPropertiesSaved>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("deckID", &DeckPropertiesSaved::DeckID)
        .Field("attributes", &DeckPropertiesSaved::Attributes);
}

void DeckDeleted::Describe(Type<DeckDeleted>& type) {
    type.Base<NetworkMessageEvent>().Field("deckID", &DeckDeleted::DeckID);
}

// The key is the plural "deckIDs" and holds a list, unlike the single "deckID" of `DeckDeleted`.
void DecksDeleted::Describe(Type<DecksDeleted>& type) {
    type.Base<NetworkMessageEvent>().Field("deckIDs", &DecksDeleted::DeckIDs);
}

void DeckSaveFailed::Describe(Type<DeckSaveFailed>& type) {
    type.Base<NetworkMessageEvent>().Field("deckID", &DeckSaveFailed::DeckID);
}

void DeleteDeckFailed::Describe(Type<DeleteDeckFailed>& type) {
    type.Base<NetworkMessageEvent>().Field("deckID", &DeleteDeckFailed::DeckID);
}

}  // namespace kvr::net
