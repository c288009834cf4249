/*
 * Keeps the player's card counts in step with the server during a session. Initialize adds the
 * listeners and asks for the full list; additions and removals that arrive before that list are
 * dropped. Afterwards the count messages all pass through one method, which keeps counts from
 * going below zero and removes cards without copies. A disconnect empties the map and clears both
 * flags, so that the list can be requested again.
 */
#include "net/collection/hesk_collection_source.h"

#include <algorithm>
#include <limits>

#include "core/text/format.h"
#include "engine/base/log.h"
#include "net/errors/client_error_messages.h"

namespace kvr::net {

using namespace engine;

HeskCollectionSource::HeskCollectionSource(Ref<SessionProvider> session) : HeskSource(std::move(session)) {
    // The parameter has been moved from by now, so the listener goes on the base's
    // sessionProvider.
    sessionProvider->AddListener<SessionProvider::Disconnected>(this, &HeskCollectionSource::onDisconnected);
}

void HeskCollectionSource::Initialize() {
    if (initialized || loading) return;
    sessionProvider->AddListener<CollectionCountFound>(this, &HeskCollectionSource::onCountFound);
    sessionProvider->AddListener<ItemsAddedToCollection>(this, &HeskCollectionSource::onItemsAdded);
    sessionProvider->AddListener<ItemsRemovedFromCollection>(this, &HeskCollectionSource::onItemsRemoved);
    sessionProvider->AddListener<ItemsRemovedFromCollectionById>(this, &HeskCollectionSource::onItemsRemovedById);
    sessionProvider->AddListener<ProductsOpened>(this, &HeskCollectionSource::onProductsOpened);
    sessionProvider->WriteSimpleMessage("GetCollectionCount");
    // Set once the request has been written. Until the list arrives or the session disconnects,
    // further calls return at the top.
    loading = true;
}

const CardCountMap& HeskCollectionSource::CardCounts() const {
    if (!initialized) throw InvalidOperationException("Not initialized");
    return view;
}

// The counts' stamp moves only for a real change, so that a walk over them goes on past a write that changes nothing.
void HeskCollectionSource::onDisconnected() {
    if (!cardCounts->Get().empty()) cardCounts->Change().clear();
    loading = initialized = false;
}

void HeskCollectionSource::onCountFound(CollectionCountFound& message) {
    // Only the first list after a connection counts. A later one would overwrite changes that have
    // been applied since.
    if (initialized) return;
    initialized = true;
    loading = false;
    ++version;
    for (const CollectionCount& count : message.collectionCountList) {
        // Erased first because change adds to what is held: a listed 3 must end as 3, also when
        // the card has appeared before in the same list.
        if (cardCounts->Get().contains(count.archetypeID)) cardCounts->Change().erase(count.archetypeID);
        change(count.archetypeID, count.tradable, count.nontradable);
    }
}

void HeskCollectionSource::onItemsRemovedById(ItemsRemovedFromCollectionById& message) {
    if (!initialized) return;
    ++version;
    for (const CollectionCount& count : message.Items) {
        // Widened before the sign is turned, as the lowest int has no positive counterpart in 32
        // bits.
        change(count.archetypeID, -std::int64_t{count.tradable}, -std::int64_t{count.nontradable});
    }
}

void HeskCollectionSource::onProductsOpened(ProductsOpened& message) {
    // For a tradable pack held once and opened for two cards, the pack falls to 0 and loses its
    // entry, and each card then gains one copy. If the flag is false, only the cards are added.
    if (ProductsOpenedUtil::GetDecrementItemCount(message)) changeItems(message.Products, -1);
    changeItems(message.Items, +1);
}

void HeskCollectionSource::changeItems(const std::vector<Item>& items, int amount) {
    if (!initialized) return;
    ++version;
    // An item is one copy, so the amount goes to one of the two counts and the other gets 0.
    for (const Item& item : items) change(item.ArchetypeID, item.IsTradable ? amount : 0, item.IsTradable ? 0 : amount);
}

void HeskCollectionSource::change(const core::ArchetypeID& card, std::int64_t tradable, std::int64_t nontradable) {
    const CardCount* held = cardCounts->Get().TryGet(card);
    const CardCount before = held ? *held : CardCount{};
    // Each count is limited on its own. With 1 tradable and 3 nontradable held, taking 2 tradable
    // gives 0 and 3, not a total of 2.
    const CardCount after{clamped(card, true, before.Tradable + tradable),
                          clamped(card, false, before.Nontradable + nontradable)};
    // An entry exists only for a card with copies. A card that was not held and still has none is
    // not written at all.
    if (after.Total() == 0) {
        if (held) cardCounts->Change().erase(card);
    } else if (!held || after.Tradable != before.Tradable || after.Nontradable != before.Nontradable) {
        cardCounts->Change()[card] = after;
    }
}

int HeskCollectionSource::clamped(const core::ArchetypeID& card, bool tradable, std::int64_t count) const {
    // The sum comes in as 64 bits and is capped at the largest int, without a report: 2147483647
    // plus 1 stays 2147483647.
    if (count >= 0) return static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
    Log::Error(
        core::Format("Collection negative: {0}, Count.{1} = {2}", card, tradable ? "Tradable" : "Nontradable", count));
    // The local log gets the error in any case; the server is told only while the session is
    // initialized.
    if (sessionProvider->Initialized()) {
        const LogClientError::Details details{
            {"ArchetypeID", card.ToString()}, {"IsTradable", core::ToText(tradable)}, {"Value", core::ToText(count)}};
        sessionProvider->Write(
            std::make_shared<LogClientError>("CollectionError", "Collection count is negative.", details));
    }
    return 0;
}

}  // namespace kvr::net
