#pragma once

#include "core/errors/error_info.h"
#include "net/decks/deck_component.h"
#include "net/session/session_provider.h"

namespace kvr::net {

using DeckMap = engine::OrderedMap<core::DeckID, DeckPtr>;

class IDeckSource {
public:
    virtual ~IDeckSource() = default;
    virtual const DeckMap& All() const = 0;
};

/// Builds a deck, and the composition that it stands in, as the game wants them.
class IDeckFactory {
public:
    virtual ~IDeckFactory() = default;
    virtual DeckPtr Create(const SerializableDeck& deck) = 0;
};

/// The player's decks: loaded on request, then kept current from the server's notices until the session ends.
class HeskDecksSource final : public engine::Tracked,
                              public core::VersionedModel,
                              public IDeckSource,
                              public IDeckFactory,
                              public virtual data::IAsyncData {
public:
    /// The handler, if any, hears each of the `DeckErrorCodes`.
    HeskDecksSource(engine::Ref<SessionProvider> sessionProvider, std::shared_ptr<IDeckFactory> factory,
                    std::shared_ptr<core::IHandleErrorInfo> errorHandler = nullptr);

    const DeckMap& All() const override { return writableAll; }
    DeckPtr Create(const SerializableDeck& deck) override { return factory->Create(deck); }
    bool Initialized() const override { return initialized; }
    /// After a failed retrieval it asks no more in that session.
    void Request() override;

private:
    void onDisconnected();
    void onDeckDeleted(DeckDeleted& message) { remove({message.DeckID}); }
    void onDecksDeleted(DecksDeleted& message) { remove(message.DeckIDs); }
    void onDeckSaved(DeckSaved& message);
    void onDeckPropertiesSaved(DeckPropertiesSaved& message);
    void onDecksFound(OnlineDecksFound& message);
    void onSaveFailed() { errorHandler->Handle(DeckErrorCodes::DECK_SAVE_FAILED); }
    void onDeleteFailed() { errorHandler->Handle(DeckErrorCodes::DECK_DELETE_FAILED); }
    void onRetrievalFailed() { errorHandler->Handle(DeckErrorCodes::DECK_RETRIEVAL_FAILED); }
    void remove(const std::vector<core::DeckID>& ids);

    engine::Ref<SessionProvider> sessionProvider;
    std::shared_ptr<IDeckFactory> factory;
    DeckMap writableAll;
    std::shared_ptr<core::IHandleErrorInfo> errorHandler;
    bool loading = false;
    bool initialized = false;
};

}  // namespace kvr::net
