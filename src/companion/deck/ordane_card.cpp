#include "companion/deck/ordane_card.h"

#include <algorithm>

#include "companion/deck/sovrane_churn.h"
#include "core/localization/l.h"
#include "engine/random/random.h"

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
    const auto found = std::ranges::find(cards, cardId, [](const Ref<OrdaneCard>& card) { return card->cardId; });
    return found == cards.end() ? nullptr : *found;
}

void ShufflePile(Pile& pile) {
    std::vector<std::pair<float, Ref<OrdaneCard>>> keyed;
    for (const Ref<OrdaneCard>& card : pile) keyed.emplace_back(Random::Value(), card);
    std::ranges::stable_sort(keyed, {}, [](const auto& entry) { return entry.first; });
    std::ranges::transform(keyed, pile.begin(), [](const auto& entry) { return entry.second; });

    if (std::ranges::all_of(pile, [](const Ref<OrdaneCard>& card) { return card->IsReshuffleCard(); })) return;
    while (pile.back()->IsReshuffleCard())
        std::swap(pile.back(), pile[Random::Range(0, static_cast<int>(pile.size()) - 1)]);
}

}  // namespace kvr::companion
