#pragma once

#include <string>
#include <vector>

#include "companion/deck/deck_rules.h"
#include "engine/assets/asset.h"
#include "engine/scene/component.h"

namespace kvr::companion {

/// A card of the automated opponent's deck: on its template, and on each copy.
class OrdaneCard : public engine::Component {
public:
    static void Describe(engine::Type<OrdaneCard>& type);

    /// Localized on first use.
    const std::string& CardName();
    bool IsReshuffleCard() const;
    bool IsMarketRowCard() const;

    /// The card's identity within its deck, and in the saved game.
    int cardId = -1;
    std::string cardKey;
    /// The templates of its flat picture and of its detailed view.
    engine::Ref<engine::SceneObject> UIVersion;
    engine::Ref<engine::SceneObject> Verbose;

private:
    std::string cardName;
};

/// Marks the card after which the deck is reshuffled.
class ReshuffleOrdane : public engine::Component {};

/// Cards from the bottom up: the last one is the top.
using Pile = std::vector<engine::Ref<OrdaneCard>>;

/// The card templates of one deck.
class OrdaneDeckDefinition : public engine::Asset {
public:
    static void Describe(engine::Type<OrdaneDeckDefinition>& type);

    const Pile& Cards() const { return cards; }
    int CardCount() const { return static_cast<int>(cards.size()); }
    /// Absent for an id that the deck does not have.
    engine::Ref<OrdaneCard> Find(int cardId) const;
    /// The cards as the deck's rules see them.
    CardFaces Faces() const;

private:
    Pile cards;
};

}  // namespace kvr::companion
