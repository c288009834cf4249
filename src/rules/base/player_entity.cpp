#include "rules/base/player_entity.h"

#include "core/logging/debug.h"
#include "data/attributes/rv_attributes.h"
#include "net/records/serialized_game_state.h"
#include "net/selection/selection_answers.h"
#include "net/selection/selection_messages.h"
#include "rules/base/ai_choice_context.h"
#include "rules/base/chained_action.h"
#include "rules/base/match.h"

namespace kvr::rules {

PlayerEntity::PlayerEntity(const MatchPtr& match, const core::AccountID& accountID, std::string name)
    : Entity(match, std::move(name)), AccountID(accountID) {}

PlayerEntity::PlayerEntity(Entity& other, const core::AccountID& accountID, std::string name)
    : Entity(other, std::move(name)), AccountID(accountID) {}

PlayerEntity::PlayerEntity(std::shared_ptr<const net::SerializedEntity> record, const MatchPtr& match,
                           const EntityPtr& parent)
    : Entity(record, match, parent), AccountID(record->OwningPlayerID.value_or(core::AccountID())) {}

void PlayerEntity::created() {
    Entity::created();
    // A player owns itself, weakly like every owner, and a rebuilt player everything below it too; what a copy took
    // over keeps the owners that it had.
    const auto self = std::static_pointer_cast<PlayerEntity>(shared_from_this());
    if (rebuilt()) {
        SetPlayer(self);
    } else {
        OwningPlayer = self;
    }
}

bool PlayerEntity::IsAI() const {
    return GetAttributeValue(data::RVAttributes::IsAIPlayer, std::nullopt).value_or(false);
}

ActionPtr PlayerEntity::GetPlayerPreAIDecisionAction(const std::shared_ptr<net::SelectionMessage>& /*selection*/) {
    return MakeAction<NoopAction>(Match());
}

namespace {

/// Polls once a step until the match's thread has paused on the offer, then answers. It holds the player and the
/// match weakly and ends when either goes or the match is disposed, as no thread of such a match pauses again; an offer
/// that is dropped or answered otherwise keeps it polling, for the counter may be waited for again. Without an offer
/// there is nothing to wait for or to answer.
engine::Routine answerWhenAsked(std::weak_ptr<PlayerEntity> player, std::shared_ptr<net::SelectionMessage> selection,
                                std::weak_ptr<Match> match) {
    co_yield engine::NextFrame;
    if (!selection) co_return;
    for (;;) {
        {
            // Nothing strong is held across a yield, so that a routine waiting here keeps no match alive.
            const std::shared_ptr<Match> owner = match.lock();
            const std::shared_ptr<PlayerEntity> self = player.lock();
            if (!owner || !self || owner->MatchDisposed) co_return;
            if (owner->GetThread(Match::MAIN_THREAD).HasPendingResponse(selection->Counter)) {
                self->DefaultRandomChoice(selection, AIChoiceContext(owner, selection));
                co_return;
            }
        }
        co_yield engine::NextFrame;
    }
}

/// A draw over `count` values, 0 for none.
int draw(Match& match, std::size_t count) {
    return match.Random.Next(static_cast<std::int32_t>(std::min<std::size_t>(count, INT32_MAX)));
}

std::shared_ptr<net::SelectionWithTargets> targetAnswer(Match& match, const net::SelectionWithTargetsRequired& offer) {
    if (offer.TargetMap.empty()) return net::Outgoing::SelectionWithTargets(offer, std::nullopt, {});
    auto entry = offer.TargetMap.begin();
    std::advance(entry, draw(match, offer.TargetMap.size()));
    const auto& [entity, steps] = *entry;
    if (steps.empty()) {
        return net::Outgoing::SelectionWithTargets(offer, entity, {std::make_shared<net::EntityListTargetResponse>()});
    }
    if (const auto* custom = dynamic_cast<const net::CustomChoiceTargetInformation*>(steps.front().get())) {
        return net::Outgoing::SelectionWithTargets(
            offer, entity, {std::make_shared<net::IntTargetResponse>(draw(match, custom->Choices.size()))});
    }
    const auto* list = dynamic_cast<const net::EntityListTargetInformation*>(steps.front().get());
    if (!list)
        throw engine::NotSupportedException("[PlayerEntity] Cannot answer a step of the kind " +
                                            (steps.front() ? steps.front()->GetKind() : std::string("none")));
    std::vector<core::EntityID> left = list->ValidTargets;
    std::vector<core::EntityID> drawn;
    const int wanted = std::min(static_cast<int>(std::min<std::size_t>(left.size(), INT32_MAX)), list->NumberToSelect);
    for (int pick = 0; pick < wanted; ++pick) {
        const auto index = static_cast<std::size_t>(draw(match, left.size()));
        drawn.push_back(left[index]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return net::Outgoing::SelectionWithTargets(offer, entity,
                                               {std::make_shared<net::EntityListTargetResponse>(std::move(drawn))});
}

}  // namespace

engine::SequencePtr PlayerEntity::SelectFrom(std::shared_ptr<net::SelectionMessage> selection,
                                             const std::shared_ptr<rules::Match>& owner) {
    return answerWhenAsked(std::static_pointer_cast<PlayerEntity>(shared_from_this()), std::move(selection), owner);
}

void PlayerEntity::DefaultRandomChoice(const std::shared_ptr<net::SelectionMessage>& selection,
                                       const AIChoiceContext& context) {
    const std::shared_ptr<rules::Match> owner = context.Match();
    if (!selection || !owner) return;
    net::Payload answer;
    if (const auto* targets = dynamic_cast<const net::SelectionWithTargetsRequired*>(selection.get())) {
        answer = net::Payload(targetAnswer(*owner, *targets));
    } else {
        std::optional<int> index;
        if (const auto* custom = dynamic_cast<const net::CustomChoiceRequired*>(selection.get())) {
            index = draw(*owner, custom->Buttons.size());
        } else if (const auto* number = dynamic_cast<const net::IntChoiceRequired*>(selection.get())) {
            // 0 to the amount, both included; its minimum is not asked. Below -1 there is not even an empty range to
            // draw from.
            if (number->Amount < -1)
                throw engine::ArgumentOutOfRangeException("[PlayerEntity] Cannot answer a choice of a number up to " +
                                                          std::to_string(number->Amount));
            index = draw(*owner, static_cast<std::size_t>(std::int64_t{number->Amount} + 1));
        } else if (const auto* archetypes = dynamic_cast<const net::ArchetypeCustomChoiceRequired*>(selection.get())) {
            index = draw(*owner, archetypes->Buttons.size());
        }
        if (index)
            answer =
                net::Payload(std::make_shared<net::GameCustomChoice>(selection->gameID, *index, selection->Counter));
    }
    if (answer) owner->Write(answer, std::nullopt);
}

}  // namespace kvr::rules
