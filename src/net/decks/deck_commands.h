#pragma once

#include "net/decks/deck_messages.h"
#include "net/session/await_response.h"

namespace kvr::net {

/// Asks the scene's server to change a deck. It ends at the first answer of its kind, whatever deck that is for, since
/// the server may assign an id; or with the session.
class DeckCommand : public AwaitResponseCommand {
public:
    bool Success() const { return status.Succeeded(); }

protected:
    explicit DeckCommand(Payload request) : AwaitResponseCommand(nullptr, std::move(request), false) {}

    void finish(core::ErrorInfo outcome);

private:
    core::ErrorInfo disconnectionError(DisconnectReasons) const final { return core::CoreErrors::GENERIC_DISCONNECTED; }
};

class SaveDeckToServer final : public DeckCommand {
public:
    explicit SaveDeckToServer(SerializableDeck deckToSave);

    /// The server's answer; none unless it saved the deck.
    const std::optional<SerializableDeck>& SavedDeck() const { return savedDeck; }
    const std::vector<DeckValidationResult>& Validation() const { return validation; }

private:
    void listen(bool listening) override;
    void onSaved(DeckSaved& message);
    void onFailed(DeckSaveFailed& message);

    std::optional<SerializableDeck> savedDeck;
    std::vector<DeckValidationResult> validation;
};

class DeleteDeckFromServer final : public DeckCommand {
public:
    explicit DeleteDeckFromServer(core::DeckID id);

    const core::DeckID DeckID;

private:
    void listen(bool listening) override;
    void onDeleted(DeckDeleted&) { finish(core::ErrorInfo::NONE); }
    void onFailed(DeleteDeckFailed&) { finish(DeckErrorCodes::DECK_DELETE_FAILED); }
};

}  // namespace kvr::net
