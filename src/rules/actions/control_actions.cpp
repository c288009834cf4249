#include "rules/actions/control_actions.h"

#include "net/selection/selection_messages.h"
#include "rules/base/chained_action.h"
#include "rules/base/match.h"
#include "rules/base/player_entity.h"
#include "rules/base/wait_markers.h"
#include "rules/context/target_response_queue.h"
#include "rules/entities/ability_definition.h"
#include "rules/reactions/action_decorators.h"

namespace kvr::rules {
namespace {

/// To the owner of the context's source that the offer is closed.
ActionPtr finished(const ContextPtr& context, const MatchPtr& match) {
    // Without a source there is nobody to tell, and telling every player would close the others' offers too.
    if (!context || !context->Source)
        throw engine::ArgumentException("SelectionFinished needs a context with a source");
    return ActionDecorators::SendTo(std::make_shared<net::SelectionFinished>(), match,
                                    context->Source->GetOwningPlayer(), true, false);
}

}  // namespace

Steps SimultaneousAction::execute() {
    while (!actionList.empty()) {
        bool yielded = false;
        for (std::size_t index = actionList.size(); index-- > 0;) {
            const engine::SequencePtr member = actionList[index];
            if (!member->MoveNext()) {
                actionList.erase(actionList.begin() + static_cast<std::ptrdiff_t>(index));
                continue;
            }
            if (ActionPtr action = ActionIn(member->Current())) {
                yielded = true;
                co_yield std::move(action);
            }
        }
        if (actionList.empty()) co_return;
        if (yielded) continue;
        ActionPtr wait = MakeAction<WaitForParallelResponse>(Match());
        co_yield wait;
    }
}

Steps CustomChoiceActions::execute() {
    ActionPtr closing = finished(context, Match());
    co_yield closing;
    const int index = context && context->TargetIs<int>() ? context->GetTarget<int>() : -1;
    if (index < 0 || static_cast<std::size_t>(index) >= responses.size()) {
        Succeeded = false;
        co_return;
    }
    ActionPtr response = responses[static_cast<std::size_t>(index)]->WithContext(context);
    co_yield response;
}

Steps RunAbility::execute() {
    const auto& chosen = context->GetTarget<net::EntityIDTargetResponses>();
    if (chosen.EntityID) {
        if (const EntityPtr* found = OwnMatch().Entities.TryGet(*chosen.EntityID)) {
            SelectedAbility = std::dynamic_pointer_cast<AbilityDefinition>(*found);
        }
    }
    const net::TargetResponses responses = chosen.TargetResponses;
    ActionPtr closing = finished(context, Match());
    co_yield closing;
    // An answer that names no ability of the match runs nothing.
    if (!SelectedAbility) {
        Succeeded = false;
        co_return;
    }
    const std::shared_ptr<AbilityDefinition> ability = SelectedAbility;
    if (runCost) {
        ActionPtr cost = ability->Cost(Match(), context);
        co_yield cost;
    }
    // The ability builds its effect for the answers; the effect itself runs in this action's context.
    const ContextPtr aimed = context->WithTarget(TargetOf(std::make_shared<TargetResponseQueue>(responses)));
    ActionPtr effect = ActionDecorators::AsAction(ability->Action(Match(), aimed), Match());
    co_yield effect;
}

}  // namespace kvr::rules
