/*
 * Actions that register, remove and fire reactions on the match's event reactor; nothing is
 * registered or fired until they are stepped.
 */
#include "rules/reactions/reaction_actions.h"

#include "data/attributes/rv_attributes.h"
#include "rules/base/event_reactor.h"
#include "rules/reactions/action_decorators.h"
#include "rules/reactions/run_one_per_event_action.h"
#include "rules/sequences/sequence_action.h"

namespace kvr::rules {

Steps WhenAction::execute() {
    GetEventReactor().When(evt, action);
    co_return;
}

Steps UntilAction::execute() {
    co_yield action;
    // Undo is asked for after the action has run, with the same context, and its result waits for
    // the event as a reaction that removes itself.
    co_yield ActionDecorators::WhenOnce(action->Undo(context), evt);
}

Steps RemoveAction::execute() {
    // A reaction that is already gone needs no removal.
    if (const ActionPtr reaction = action.lock()) GetEventReactor().Remove(reaction);
    co_return;
}

Steps FireEvent::execute() {
    evt->WithContext(context);
    co_yield GetEventReactor().FireEvent(*evt);
}

Steps RunOnePerEventConditional::execute() {
    subAction = MakeAction<RunOnePerEventAction>(Match(), actions);
    const auto event = std::make_shared<Event>(eventID);
    // Held weakly, so the event's condition does not keep the action alive; once it is gone the
    // condition is false.
    std::weak_ptr<RunOnePerEventAction> sub = subAction;
    event->Where([sub](const ContextPtr& fired) {
        const auto action = sub.lock();
        // More than a test: it also stores the action that subAction runs next.
        return action && action->CanRunEvent(fired);
    });
    co_yield ActionDecorators::When(subAction, event);
}

Steps GeneralAchievementEvent::execute() {
    SequenceHelper sequence("GeneralEvent", Match());
    sequence.Has(data::RVAttributes::GeneralEvents, std::make_shared<std::vector<std::string>>(strs));
    sequence.Has(data::RVAttributes::CurrentTurnPlayer, owner);
    ActionPtr start = sequence.Start();
    co_yield start;
    ActionPtr stop = sequence.Stop();
    co_yield stop;
}

}  // namespace kvr::rules
