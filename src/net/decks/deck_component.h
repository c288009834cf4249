#pragma once

#include "data/attributes/attribute_sets.h"
#include "data/composition/data_composition.h"
#include "data/containers/read_only_collections.h"
#include "data/containers/versioned_map.h"
#include "net/decks/deck_messages.h"

namespace kvr::net {

class Pile;
using PileMap = engine::OrderedMap<std::string, std::shared_ptr<const Pile>>;

/// Named cards in order, which also reads as the number of copies of each. It never changes.
class Pile : public data::ReadOnlyDictionary<core::ArchetypeID, int> {
public:
    using Counts = engine::OrderedMap<core::ArchetypeID, int>;

    static PileMap GetPiles(const SerializableDeck& deck);

    Pile(std::string name, std::vector<core::ArchetypeID> ids);
    Pile(std::string name, const Counts& counts);

    const std::string& Name() const { return name; }
    /// One entry for each copy.
    const std::vector<core::ArchetypeID>& ToArray() const { return ids; }

private:
    std::string name;
    std::vector<core::ArchetypeID> ids;
};

/// One deck. Its version moves with its piles and with `UpdateWith`, but not with its attributes.
/// A clone shares the piles and the attributes.
class DeckComponent : public data::DataComponent, public core::VersionedModel {
public:
    explicit DeckComponent(const SerializableDeck& deck);
    DeckComponent(core::DeckID id, std::string name, PileMap piles, std::optional<std::string> deckLocked,
                  std::shared_ptr<data::MutableAttributes> attributes);

    const core::DeckID& DeckID() const { return deckID; }
    auto Piles() const { return piles.AsReadOnly(); }
    data::ReadOnlyAttributes AsReadOnly() const { return attributes->AsReadOnly(); }
    SerializableDeck ToSerializableDeck() const;

    /// Throws `InvalidOperationException` for another deck's record.
    void UpdateWith(const SerializableDeck& deck);
    void ReplaceAttributes(const data::AttributeList& all) { attributes->ReplaceWith(all); }
    void UpdateAttributes(const data::AttributeList& changed) { attributes->UpdateWith(changed); }

    data::DataComponentPtr Clone() const override;
    std::uint64_t Version() override { return VersionedModel::Version() + piles.Version(); }

    std::string Name;
    std::optional<std::string> DeckLocked;

private:
    core::DeckID deckID;
    data::VersionedMap<std::string, std::shared_ptr<const Pile>> piles;
    std::shared_ptr<data::MutableAttributes> attributes;
};

using DeckPtr = std::shared_ptr<DeckComponent>;

}  // namespace kvr::net
