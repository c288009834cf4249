/*
 * Builds the requests that save or delete a deck, and turns the server's answers into a command's
 * outcome. Each constructor hands a finished request to the base, `listen` adds or removes the
 * success and failure handlers together, and either handler ends in `finish`.
 */
#include "net/decks/deck_commands.h"

namespace kvr::net {
namespace {

Payload requestToSave(SerializableDeck deck) {
    const auto request = std::make_shared<SaveDeck>();
    request->Deck = std::move(deck);
    return request;
}

Payload requestToDelete(const core::DeckID& id) {
    const auto request = std::make_shared<DeleteDeck>();
    request->DeckID = id;
    return request;
}

}  // namespace

// The status is stored first, because `Success()` reads it to choose the result.
void DeckCommand::finish(core::ErrorInfo outcome) {
    status = std::move(outcome);
    result = Success() ? SessionResponseResult::Success : SessionResponseResult::Failure;
}

SaveDeckToServer::SaveDeckToServer(SerializableDeck deckToSave) : DeckCommand(requestToSave(std::move(deckToSave))) {}

void SaveDeckToServer::listen(bool listening) {
    listenFor(listening, &SaveDeckToServer::onSaved);
    listenFor(listening, &SaveDeckToServer::onFailed);
}

// The answer is stored before `finish`, so it is in place once the result reads as a success.
void SaveDeckToServer::onSaved(DeckSaved& message) {
    savedDeck = message.Deck;
    validation = message.Validation;
    finish(core::ErrorInfo::NONE);
}

void SaveDeckToServer::onFailed(DeckSaveFailed&) {
    savedDeck.reset();
    validation.clear();
    finish(DeckErrorCodes::DECK_SAVE_FAILED);
}

DeleteDeckFromServer::DeleteDeckFromServer(core::DeckID id) : DeckCommand(requestToDelete(id)), DeckID(id) {}

void DeleteDeckFromServer::listen(bool listening) {
    listenFor(listening, &DeleteDeckFromServer::onDeleted);
    listenFor(listening, &DeleteDeckFromServer::onFailed);
}

}  // namespace kvr::net
