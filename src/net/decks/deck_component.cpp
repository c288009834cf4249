/*
 * Converts a deck between the record that travels and the component held in memory. A record's
 * piles pass through `GetPiles` both on construction and on update, and `ToSerializableDeck`
 * writes their card lists back. Piles are shared as const objects, so an update swaps in new ones
 * and leaves the old ones as they were.
 */
#include "net/decks/deck_component.h"

#include <algorithm>

namespace kvr::net {
namespace {

// The ids A, B, A give A a count of 2 and B a count of 1.
Pile::Counts countsOf(const std::vector<core::ArchetypeID>& ids) {
    Pile::Counts counts;
    for (const core::ArchetypeID& id : ids) ++counts[id];
    return counts;
}

}  // namespace

PileMap Pile::GetPiles(const SerializableDeck& deck) {
    PileMap piles;
    for (const auto& [name, ids] : deck.Piles) piles.Add(name, std::make_shared<Pile>(name, ids));
    return piles;
}

// The base is built before the members, so the ids are counted before they are moved from.
Pile::Pile(std::string name, std::vector<core::ArchetypeID> ids)
    : ReadOnlyDictionary(countsOf(ids)), name(std::move(name)), ids(std::move(ids)) {}

// Copies come out grouped by card: A twice and B once give A, A, B. A count of zero or less adds
// no entry to the list.
Pile::Pile(std::string name, const Counts& counts) : ReadOnlyDictionary(counts), name(std::move(name)) {
    for (const auto& [id, count] : counts) std::fill_n(std::back_inserter(ids), count, id);
}

DeckComponent::DeckComponent(const SerializableDeck& deck)
    : DeckComponent(deck.DeckID, deck.Name, Pile::GetPiles(deck), deck.DeckLocked,
                    std::make_shared<data::MutableAttributes>(deck.Attributes.Attributes())) {}

DeckComponent::DeckComponent(core::DeckID id, std::string name, PileMap piles, std::optional<std::string> deckLocked,
                             std::shared_ptr<data::MutableAttributes> attributes)
    : Name(std::move(name)),
      DeckLocked(std::move(deckLocked)),
      deckID(id),
      piles(std::move(piles)),
      attributes(std::move(attributes)) {
    // `this->` matters: the parameter of the same name has been moved from and is null by now.
    if (!this->attributes) throw engine::ArgumentNullException("attributes");
}

SerializableDeck DeckComponent::ToSerializableDeck() const {
    SerializableDeck deck{deckID, Name, DeckLocked, AsReadOnly()};
    for (const auto& [key, pile] : piles) deck.Piles.insert_or_assign(pile->Name(), pile->ToArray());
    return deck;
}

void DeckComponent::UpdateWith(const SerializableDeck& deck) {
    // Tested before anything changes, so a record for another deck leaves this one as it was.
    if (deck.DeckID != deckID) throw engine::InvalidOperationException("DeckIDs do not match.");
    // Compared before the assignments below, which would hide the difference. The piles have a
    // version of their own.
    if (deck.Name != Name || deck.DeckLocked != DeckLocked) markDirty();
    Name = deck.Name;
    DeckLocked = deck.DeckLocked;
    piles.Set(Pile::GetPiles(deck));
    ReplaceAttributes(deck.Attributes.Attributes());
}

data::DataComponentPtr DeckComponent::Clone() const {
    return std::make_shared<DeckComponent>(deckID, Name, piles.Entries(), DeckLocked, attributes);
}

}  // namespace kvr::net
