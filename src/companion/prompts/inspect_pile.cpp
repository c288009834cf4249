/*
 * Lays out the cards of a pile as pictures, one to a slot, for as long as the prompt is open. The
 * prompt carries a function that yields the pile, and the behaviour calls it once, in `OnStart`,
 * so later changes to the pile don't alter the view. The reshuffle event goes to the deck and then
 * closes the prompt.
 */
#include "companion/prompts/inspect_pile.h"

#include "companion/deck/ordane_deck.h"
#include "content/localization/text_localization.h"
#include "core/services/finder.h"
#include "engine/scene/instantiate.h"

namespace kvr::companion {

using namespace engine;

namespace {

Pile inDisplayOrder(Pile cards, bool knownOrder) {
    std::erase(cards, nullptr);
    // The last card takes the first slot: a pile stored as A, B, C is shown as C, B, A.
    if (knownOrder) {
        std::ranges::reverse(cards);
        return cards;
    }
    const content::CultureInfo culture = content::TextLocalization::CurrentCultureInfo();
    std::ranges::sort(cards, [&](const Ref<OrdaneCard>& a, const Ref<OrdaneCard>& b) {
        // Cards of one name go by their ids, since the order of the pile must not show.
        const int order = culture.Compare(a->CardName(), b->CardName());
        return order != 0 ? order < 0 : a->cardId < b->cardId;
    });
    return cards;
}

}  // namespace

NectraInspectPilePrompt::NectraInspectPilePrompt(PileSource pile, bool knownOrder, bool canReshuffle,
                                                 const ui::Flavors& extra)
    : YieldingPrompt({PlaydenPromptFlavors::Nectra, PlaydenPromptFlavors::InspectPile}, extra),
      ReferencedPile(std::move(pile)),
      KnownOrder(knownOrder),
      CanReshuffle(canReshuffle) {}

void NectraInspectPilePromptBehavior::Describe(Type<NectraInspectPilePromptBehavior>& type) {
    using B = NectraInspectPilePromptBehavior;
    type.Base<PromptBehaviour>()
        .Field("cardSlots", &B::cardSlots)
        .Field("reshuffleButton", &B::reshuffleButton)
        .Operation("Event_Reshuffle", &B::Event_Reshuffle)
        .Operation("Event_GoBack", &B::Event_GoBack);
}

void NectraInspectPilePromptBehavior::OnStart() {
    const Pile cards = inDisplayOrder(Prompt().ReferencedPile(), Prompt().KnownOrder);
    reshuffleButton->sceneObject().SetActive(Prompt().CanReshuffle);
    // With 3 cards and 5 slots, slots 0 to 2 are active and 3 and 4 are hidden.
    for (std::size_t i = 0; i < cardSlots.size(); ++i) cardSlots[i]->sceneObject().SetActive(i < cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // `at` throws when the pile has more cards than there are slots, so the slots set the
        // largest pile that can be shown.
        const Ref<SceneObject> picture = Instantiate(cards[i]->UIVersion, cardSlots.at(i));
        picture->transform().SetLocalPosition(Vector3(0));
        picture->transform().SetLocalRotation(Quaternion());
        picture->SetActive(true);
    }
}

void NectraInspectPilePromptBehavior::Event_Reshuffle() {
    // The flag is cleared before the deck is called, so a second press can't reshuffle again. The
    // prompt closes in either case.
    if (std::exchange(Prompt().CanReshuffle, false)) core::Finder::FindOrThrow<OrdaneDeck>()->ManualReshuffle();
    Prompt().Dismiss();
}

}  // namespace kvr::companion
