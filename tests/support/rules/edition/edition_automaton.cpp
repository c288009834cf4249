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

constexpr int spread = 30;

engine::Routine answerWhenAsked(std::weak_ptr<EditionAutomaton> seat, std::shared_ptr<net::SelectionMessage> selection,
                                std::weak_ptr<rules::Match> match) {
    co_yield engine::NextFrame;
    const std::shared_ptr<rules::Match> owner = match.lock();
    const std::shared_ptr<EditionAutomaton> self = seat.lock();
    if (!owner || !self || owner->MatchDisposed) co_return;
    if (!owner->GetThread(Match::MAIN_THREAD).HasPendingResponse(selection->Counter)) co_return;
    if (const auto offer = std::dynamic_pointer_cast<net::SelectionWithTargetsRequired>(selection)) {
        self->Answer(offer, *owner);
    } else {
        self->DefaultRandomChoice(selection, AIChoiceContext(owner, selection));
    }
}

}  // namespace

EditionAutomaton::EditionAutomaton(const MatchPtr& match, const core::AccountID& accountID, std::string name)
    : PlayerEntity(match, accountID, std::move(name)) {
    SetAttribute(data::RVAttributes::IsAIPlayer, true);
}

engine::SequencePtr EditionAutomaton::SelectFrom(std::shared_ptr<net::SelectionMessage> selection,
                                                 const std::shared_ptr<rules::Match>& match) {
    return answerWhenAsked(std::static_pointer_cast<EditionAutomaton>(shared_from_this()), std::move(selection), match);
}

void EditionAutomaton::Answer(const std::shared_ptr<net::SelectionWithTargetsRequired>& offer, rules::Match& match) {
    const auto context = std::make_shared<AIChoiceContext>(match.shared_from_this(), offer);
    // Passing is the candidate of last resort: it wins only over an empty hand.
    auto best = std::make_shared<AIChoiceSelectionWithTargets>(nullptr, context, 0);
    best->SetTargets(std::nullopt);
    for (const auto& [id, steps] : offer->TargetMap) {
        const EntityPtr* entity = match.Entities.TryGet(id);
        const auto card = entity ? std::dynamic_pointer_cast<EditionCard>(*entity) : nullptr;
        if (!card) continue;
        auto candidate = std::make_shared<AIChoiceSelectionWithTargets>(card, context, 1);
        const auto step = candidate->GetTargetInfo();
        const bool aimed = step && !step->ValidTargets.empty();
        if (aimed) {
            const auto pick = static_cast<std::size_t>(match.Random.Next(static_cast<int>(step->ValidTargets.size())));
            candidate->SetTarget(step->ValidTargets[pick]);
        } else {
            // A card without a target answers one empty list.
            candidate->SetTargets(std::vector<core::EntityID>{});
        }
        candidate->UpdateChoice(worth(card->Kind, aimed) + match.Random.Next(spread));
        if (candidate->rank > best->rank) best = candidate;
    }
    best->SendResponse();
}

}  // namespace kvr::testing
