/*
 * Keeps a map of decks in step with the server's messages. `Request` asks for the list,
 * `onDecksFound` fills the map, and from then on the notices edit it; those that come earlier are
 * dropped. A disconnection empties the map and resets both flags, so that the next `Request` loads
 * afresh.
 */
#include "net/decks/hesk_decks_source.h"

namespace kvr::net {

using namespace engine;

HeskDecksSource::HeskDecksSource(Ref<SessionProvider> session, std::shared_ptr<IDeckFactory> deckFactory,
                                 std::shared_ptr<core::IHandleErrorInfo> handler)
    : sessionProvider(std::move(session)),
      factory(std::move(deckFactory)),
      errorHandler(handler ? std::move(handler) : std::make_shared<core::ErrorLogger>()) {
    // Tested before the first listener is added, so a constructor that throws here leaves none
    // behind.
    if (!factory) throw ArgumentNullException("factory");
    sessionProvider->AddListener<SessionProvider::Disconnected>(this, &HeskDecksSource::onDisconnected);
    sessionProvider->AddListener<DeckDeleted>(this, &HeskDecksSource::onDeckDeleted);
    sessionProvider->AddListener<DecksDeleted>(this, &HeskDecksSource::onDecksDeleted);
    sessionProvider->AddListener<DeckSaved>(this, &HeskDecksSource::onDeckSaved);
    sessionProvider->AddListener<DeckPropertiesSaved>(this, &HeskDecksSource::onDeckPropertiesSaved);
    sessionProvider->AddListener<OnlineDecksFound>(this, &HeskDecksSource::onDecksFound);
    sessionProvider->AddListener<DeckSaveFailed>(this, &HeskDecksSource::onSaveFailed);
    sessionProvider->AddListener<DeleteDeckFailed>(this, &HeskDecksSource::onDeleteFailed);
    sessionProvider->AddListener<DeckRetrievalFailed>(this, &HeskDecksSource::onRetrievalFailed);
}

void HeskDecksSource::Request() {
    // `onRetrievalFailed` leaves `loading` set, which blocks further requests until a
    // disconnection resets it.
    if (initialized || loading) return;
    sessionProvider->WriteSimpleMessage("GetDeckList");
    loading = true;
}

void HeskDecksSource::onDisconnected() {
    writableAll.clear();
    loading = initialized = false;
    markDirty();
}

void HeskDecksSource::onDeckSaved(DeckSaved& message) {
    if (!initialized) return;
    if (!message.Deck) throw ArgumentNullException("deck");
    // A known deck is updated in place, so code that holds its pointer sees the change.
    // `UpdateWith` throws if the id inside the record differs from the message's.
    if (const DeckPtr* deck = writableAll.TryGet(message.DeckID)) {
        (*deck)->UpdateWith(*message.Deck);
    } else {
        writableAll.Add(message.DeckID, Create(*message.Deck));
    }
    markDirty();
}

void HeskDecksSource::onDeckPropertiesSaved(DeckPropertiesSaved& message) {
    if (!initialized) return;
    if (const DeckPtr* deck = writableAll.TryGet(message.DeckID))
        (*deck)->UpdateAttributes(message.Attributes.Attributes());
    // A deck's own version ignores its attributes, so this mark is what shows the change. It is
    // also set when the id is unknown.
    markDirty();
}

void HeskDecksSource::onDecksFound(OnlineDecksFound& message) {
    if (initialized) return;
    // Built aside, so a factory that throws leaves the present map and flags untouched.
    DeckMap decks;
    for (const SerializableDeck& deck : message.Decks) decks.Add(deck.DeckID, Create(deck));
    writableAll = std::move(decks);
    loading = false;
    initialized = true;
    markDirty();
}

void HeskDecksSource::remove(const std::vector<core::DeckID>& ids) {
    if (!initialized) return;
    for (const core::DeckID& id : ids) writableAll.erase(id);
    // One mark covers the whole list, even when no id in it was known.
    markDirty();
}

}  // namespace kvr::net
