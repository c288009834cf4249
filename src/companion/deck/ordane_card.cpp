/*
 * Joins card templates to the deck's rules. Components on a template mark the special cards, and
 * `Faces` reduces a definition to plain `CardFaces` in the same order, so that the rules need no
 * scene objects.
 */
#include "companion/deck/ordane_card.h"

#include <algorithm>

#include "companion/deck/sovrane_churn.h"
#include "core/localization/l.h"

namespace kvr::companion {

using namespace engine;

void OrdaneCard::Describe(Type<OrdaneCard>& type) {
    type.Base<Component>()
        .Field("cardId", &OrdaneCard::cardId)
        .Field("cardKey", &OrdaneCard::cardKey)
        .Field("UIVersion", &OrdaneCard::UIVersion)
        .Field("Verbose", &OrdaneCard::Verbose);
}

const std::string& OrdaneCard::CardName() {
    // Once the name is not empty it is kept, so a later change of `cardKey` no longer shows.
    if (cardName.empty()) cardName = core::L::LT(cardKey);
    return cardName;
}

bool OrdaneCard::IsReshuffleCard() const {
    return static_cast<bool>(GetComponent<ReshuffleOrdane>());
}

bool OrdaneCard::IsMarketRowCard() const {
    return static_cast<bool>(GetComponent<SovraneChurn>());
}

void OrdaneDeckDefinition::Describe(Type<OrdaneDeckDefinition>& type) {
    type.Base<Asset>().Field("cards", &OrdaneDeckDefinition::cards);
}

Ref<OrdaneCard> OrdaneDeckDefinition::Find(int cardId) const {
    // Of two cards with the same id the earlier one is found, as in the rules' own lookup.
    const auto found = std::ranges::find(cards, cardId, [](const Ref<OrdaneCard>& card) { return card->cardId; });
    return found == cards.end() ? nullptr : *found;
}

CardFaces OrdaneDeckDefinition::Faces() const {
    CardFaces faces;
    for (const Ref<OrdaneCard>& card : cards)
        faces.push_back({card->cardId, card->IsReshuffleCard(), card->IsMarketRowCard()});
    return faces;
}

}  // namespace kvr::companion
