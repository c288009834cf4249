/*
 * Turns a tree of scene-authored nodes into a matching tree of rules actions. A group builds its
 * children through GetActions, and its own GetAction then decides how that list is wrapped: as a
 * plain chain, a turn setup, a per-event conditional, or a chain decorated with an event. Building
 * recurses through the virtual GetAction, so nested groups need no special handling.
 */
#include "playmat/cutscenes/scenario.h"

#include "engine/base/exceptions.h"
#include "engine/types/type_info.h"
#include "rules/actions/presentation_actions.h"
#include "rules/base/chained_action.h"
#include "rules/base/event.h"
#include "rules/reactions/action_decorators.h"
#include "rules/reactions/reaction_actions.h"

namespace kvr::playmat {

using namespace engine;
using rules::ActionPtr;
using rules::MatchPtr;

namespace {

std::string typeName(const Component& component) {
    return InstanceOf(component).type->name;
}

}  // namespace

void ScenarioAction::Describe(Type<ScenarioAction>& type) {
    type.Base<Component>();
}

std::string ScenarioAction::ToString() const {
    return Name() + " (" + typeName(*this) + ")";
}

// A node type without an override still compiles. Its exception passes straight through
// GetActions, so one such child stops the building of every group above it.
ActionPtr ScenarioAction::GetAction(const MatchPtr& /*match*/) {
    throw NotImplementedException("Please override me!");
}

void ScenarioActionGroup::Describe(Type<ScenarioActionGroup>& type) {
    type.Base<ScenarioAction>()
        .Field("disable", &ScenarioActionGroup::disable)
        .Field("scenarioActions", &ScenarioActionGroup::scenarioActions);
}

std::string ScenarioActionGroup::getHeader() const {
    return typeName(*this);
}

// Puts the header first, then each child on a new line without indentation. A group holding one
// cut-scene with key "intro" gives its type name, then "CutScene:intro". Disabled groups still
// list their children.
std::string ScenarioActionGroup::ToString() const {
    std::string text = getHeader();
    for (const Ref<ScenarioAction>& child : scenarioActions) {
        if (child) text += "\n" + child->ToString();
    }
    return text;
}

// The disable check comes before any child is asked, so a disabled group builds none of its
// subtree. Callers still wrap the empty list, which means they return an action rather than null.
std::vector<ActionPtr> ScenarioActionGroup::GetActions(const MatchPtr& match) {
    std::vector<ActionPtr> actions;
    if (disable) return actions;
    for (const Ref<ScenarioAction>& child : scenarioActions) {
        // An empty slot in the scene's list builds nothing, as an absent entry of a text does.
        if (child) actions.push_back(child->GetAction(match));
    }
    return actions;
}

ActionPtr ScenarioActionGroup::GetAction(const MatchPtr& match) {
    return std::make_shared<rules::ChainedAction>(match, GetActions(match));
}

void ScenarioCutScene::Describe(Type<ScenarioCutScene>& type) {
    type.Base<ScenarioAction>().Field("cutSceneKey", &ScenarioCutScene::cutSceneKey);
}

ActionPtr ScenarioCutScene::GetAction(const MatchPtr& match) {
    return std::make_shared<rules::ShowCutSceneAction>(match, cutSceneKey);
}

void ScenarioTurn::Describe(Type<ScenarioTurn>& type) {
    type.Base<ScenarioActionGroup>().Field("playerNum", &ScenarioTurn::playerNum).Field("turn", &ScenarioTurn::turn);
}

ActionPtr ScenarioTurn::GetAction(const MatchPtr& match) {
    return std::make_shared<rules::ScenarioTurnSetup>(match, GetActions(match), playerNum, turn);
}

void ScenarioWhen::Describe(Type<ScenarioWhen>& type) {
    type.Base<ScenarioActionGroup>().Field("eventName", &ScenarioWhen::eventName);
}

std::string ScenarioWhen::getHeader() const {
    return typeName(*this) + " event:" + eventName;
}

// The qualified call is needed: an unqualified GetAction would be this same override and recurse
// without end.
ActionPtr ScenarioWhen::GetAction(const MatchPtr& match) {
    return rules::ActionDecorators::When(ScenarioActionGroup::GetAction(match),
                                         std::make_shared<rules::Event>(eventName));
}

// Builds from ScenarioActionGroup, not from the direct base ScenarioWhen, whose result would
// already carry the repeating When decorator.
ActionPtr ScenarioWhenOnce::GetAction(const MatchPtr& match) {
    return rules::ActionDecorators::WhenOnce(ScenarioActionGroup::GetAction(match),
                                             std::make_shared<rules::Event>(eventName));
}

void ScenarioRunOnePerEvent::Describe(Type<ScenarioRunOnePerEvent>& type) {
    type.Base<ScenarioActionGroup>().Field("eventID", &ScenarioRunOnePerEvent::eventID);
}

ActionPtr ScenarioRunOnePerEvent::GetAction(const MatchPtr& match) {
    return std::make_shared<rules::RunOnePerEventConditional>(match, GetActions(match), eventID);
}

}  // namespace kvr::playmat
