/*
 * Answers card offers for a seat without a human player. Each card of the offer becomes a
 * candidate with a target and a rank, made of a fixed worth and a random share, and the highest
 * rank is sent. Selections of another kind, or without a match, go to the base class.
 */
#include "support/rules/edition/edition_automaton.h"

#include "data/attributes/rv_attributes.h"
#include "net/selection/selection_messages.h"
#include "rules/ai/ai_choices.h"
#include "rules/base/ai_choice_context.h"
#include "rules/base/match.h"
#include "support/rules/edition/edition_cards.h"

namespace kvr::testing {

using namespace rules;

namespace {

/// What a card is worth to the automated seat before the draw that varies it; a card without a target is poor.
int worth(CardKind kind, bool aimed) {
    switch (kind) {
        case CardKind::Coin:
            return 50;
        case CardKind::Buy:
            return aimed ? 45 : 5;
        case CardKind::Scout:
            return 25;
        case CardKind::Trash:
            return aimed ? 15 : 5;
    }
    return 0;
}

// Wide enough to let neighbouring kinds change places, but not all: a draw adds 0 to 29, so a
// Scout reaches 25 to 54 and can beat a Coin at 50, while an unaimed Buy ends at 34 and cannot.
constexpr int spread = 30;

}  // namespace

EditionAutomaton::EditionAutomaton(const MatchPtr& match, const core::AccountID& accountID, std::string name)
    : PlayerEntity(match, accountID, std::move(name)) {
    SetAttribute(data::RVAttributes::IsAIPlayer, true);
}

void EditionAutomaton::DefaultRandomChoice(const std::shared_ptr<net::SelectionMessage>& selection,
                                           const AIChoiceContext& context) {
    const std::shared_ptr<rules::Match> owner = context.Match();
    const auto offer = std::dynamic_pointer_cast<net::SelectionWithTargetsRequired>(selection);
    if (!offer || !owner) {
        PlayerEntity::DefaultRandomChoice(selection, context);
        return;
    }
    Answer(offer, *owner);
}

void EditionAutomaton::Answer(const std::shared_ptr<net::SelectionWithTargetsRequired>& offer, rules::Match& match) {
    const auto context = std::make_shared<AIChoiceContext>(match.shared_from_this(), offer);
    // Passing is the candidate of last resort: it wins only over an empty hand.
    auto best = std::make_shared<AIChoiceSelectionWithTargets>(nullptr, context, 0);
    // No target list at all is the answer for passing, as distinct from the empty list that a card
    // without a target sends.
    best->SetTargets(std::nullopt);
    for (const auto& [id, steps] : offer->TargetMap) {
        const EntityPtr* entity = match.Entities.TryGet(id);
        const auto card = entity ? std::dynamic_pointer_cast<EditionCard>(*entity) : nullptr;
        // An ID that the match does not know, or that is no edition card, gets no candidate and
        // uses no draw.
        if (!card) continue;
        auto candidate = std::make_shared<AIChoiceSelectionWithTargets>(card, context, 1);
        const auto step = candidate->GetTargetInfo();
        const bool aimed = step && !step->ValidTargets.empty();
        if (aimed) {
            // Draws come in a fixed order, target first and rank second, and only an aimed card
            // uses the first. Adding, dropping or swapping a draw changes the later choices of
            // every seed.
            const auto pick = static_cast<std::size_t>(match.Random.Next(static_cast<int>(step->ValidTargets.size())));
            candidate->SetTarget(step->ValidTargets[pick]);
        } else {
            // A card without a target answers one empty list.
            candidate->SetTargets(std::vector<core::EntityID>{});
        }
        candidate->UpdateChoice(worth(card->Kind, aimed) + match.Random.Next(spread));
        // Strictly greater, so of two equal ranks the card met first stays.
        if (candidate->rank > best->rank) best = candidate;
    }
    best->SendResponse();
}

}  // namespace kvr::testing
