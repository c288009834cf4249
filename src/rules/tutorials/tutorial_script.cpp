/*
 * Turns the steps of a lesson into reactions to events. The overloads that take a name make an
 * event of it, and those that take tutorial actions wrap each in an action that emits it. From
 * there a step goes through `recorded`, which numbers it and makes its run leave that number on
 * the playmat, or, for `WhenAndReload`, straight to `react`. The numbers come from a counter that
 * the whole script shares, so the order of the calls decides which step owns which number.
 */
#include "rules/tutorials/tutorial_script.h"

#include <algorithm>

#include "data/attributes/core_attributes.h"
#include "rules/actions/entity_actions.h"
#include "rules/actions/presentation_actions.h"
#include "rules/base/chained_action.h"
#include "rules/base/match.h"
#include "rules/context/target_pickers.h"
#include "rules/reactions/action_decorators.h"
#include "rules/reactions/reaction_actions.h"

namespace kvr::rules {
namespace {

EventPtr named(const std::string& name) {
    return std::make_shared<Event>(name);
}

}  // namespace

// `innerActions` takes numbers from `counter` while it builds. After three recorded steps, 1000 to
// 1002, a second call would start at 1003 and no longer match what the playmat recorded.
ActionPtr TutorialScript::GetAction() {
    return MakeAction<ChainedAction>(match.lock(), innerActions());
}

std::vector<ActionPtr> TutorialScript::emitted(const TutorialActions& tutorialActions) const {
    std::vector<ActionPtr> actions;
    for (const auto& action : tutorialActions) {
        actions.push_back(MakeAction<EmitTutorialEvent>(match.lock(), action, nullptr));
    }
    return actions;
}

ActionPtr TutorialScript::react(const EventPtr& evt, ActionPtr step, bool once) const {
    if (once) return ActionDecorators::WhenOnce(step, evt);
    return MakeAction<WhenAction>(evt, std::move(step), match.lock());
}

// The number is taken before the playmat is asked, so a step that is skipped uses one up too. If
// 1001 is in the list, the second step becomes a no-op and the third still gets 1002.
ActionPtr TutorialScript::recorded(const EventPtr& evt, std::vector<ActionPtr> content, bool once) {
    const int number = counter++;
    const MatchPtr owner = match.lock();
    if (!owner || !owner->Playmat) throw engine::InvalidOperationException("A lesson needs a match with a playmat");
    // A null list means that no step has been recorded yet.
    const auto seen = owner->Playmat->GetAttributeValue(data::CoreAttributes::TutorialEventTriggers, nullptr);
    if (seen && std::ranges::find(*seen, number) != seen->end()) return MakeAction<NoopAction>(owner);
    // Appended behind the step's own content, so that the number is noted last in the chain and
    // not when the reaction is registered.
    content.push_back(ActionDecorators::Targeting(
        MakeAction<AddToIntListAttribute>(data::CoreAttributes::TutorialEventTriggers, number, owner),
        EntityList{owner->Playmat}));
    return react(evt, MakeAction<ChainedAction>(owner, std::move(content)), once);
}

ActionPtr TutorialScript::When(const std::string& name, std::shared_ptr<TutorialAction> tutorialAction) {
    return When(named(name), TutorialActions{std::move(tutorialAction)});
}
ActionPtr TutorialScript::When(const std::string& name, const TutorialActions& tutorialActions) {
    return When(named(name), tutorialActions);
}
ActionPtr TutorialScript::When(const std::string& name, std::vector<ActionPtr> actions) {
    return When(named(name), std::move(actions));
}
ActionPtr TutorialScript::When(const EventPtr& evt, const TutorialActions& tutorialActions) {
    return recorded(evt, emitted(tutorialActions), false);
}
ActionPtr TutorialScript::When(const EventPtr& evt, std::vector<ActionPtr> actions) {
    return recorded(evt, std::move(actions), false);
}

// Leaves `counter` alone, so adding or removing such a step does not shift the numbers of the
// others.
ActionPtr TutorialScript::WhenAndReload(const EventPtr& evt, const TutorialActions& tutorialActions) {
    return react(evt, MakeAction<ChainedAction>(match.lock(), emitted(tutorialActions)), false);
}
ActionPtr TutorialScript::WhenAndReload(const std::string& name, std::vector<ActionPtr> actions) {
    return react(named(name), MakeAction<ChainedAction>(match.lock(), std::move(actions)), false);
}

ActionPtr TutorialScript::WhenOnce(const std::string& name, std::shared_ptr<TutorialAction> tutorialAction) {
    return WhenOnce(named(name), TutorialActions{std::move(tutorialAction)});
}
ActionPtr TutorialScript::WhenOnce(const std::string& name, const TutorialActions& tutorialActions) {
    return WhenOnce(named(name), tutorialActions);
}
ActionPtr TutorialScript::WhenOnce(const EventPtr& evt, const TutorialActions& tutorialActions) {
    return recorded(evt, emitted(tutorialActions), true);
}
ActionPtr TutorialScript::WhenOnceAction(const std::string& name, std::vector<ActionPtr> actions) {
    return WhenOnceAction(named(name), std::move(actions));
}
ActionPtr TutorialScript::WhenOnceAction(const EventPtr& evt, std::vector<ActionPtr> actions) {
    return recorded(evt, std::move(actions), true);
}

}  // namespace kvr::rules
