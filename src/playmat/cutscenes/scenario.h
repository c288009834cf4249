#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "rules/base/action.h"

namespace kvr::playmat {

/// A node of a scripted match authored in the scene; each node becomes one action of the rules engine for a match.
/// Every call builds a new, independent tree of actions and leaves the nodes as they are.
class ScenarioAction : public engine::Component {
public:
    static void Describe(engine::Type<ScenarioAction>& type);

    virtual std::string ToString() const;
    /// Throws `NotImplementedException` unless a node overrides it.
    virtual rules::ActionPtr GetAction(const rules::MatchPtr& match);
};

/// Chains the actions of its children, in order; a disabled group chains none.
class ScenarioActionGroup : public ScenarioAction {
public:
    static void Describe(engine::Type<ScenarioActionGroup>& type);

    std::string ToString() const override;
    rules::ActionPtr GetAction(const rules::MatchPtr& match) override;
    /// The children's actions, built depth first.
    std::vector<rules::ActionPtr> GetActions(const rules::MatchPtr& match);

    bool disable = false;
    std::vector<engine::Ref<ScenarioAction>> scenarioActions;

protected:
    virtual std::string getHeader() const;
};

/// Asks the clients to play a cut-scene.
class ScenarioCutScene : public ScenarioAction {
public:
    static void Describe(engine::Type<ScenarioCutScene>& type);

    std::string ToString() const override { return "CutScene:" + cutSceneKey; }
    rules::ActionPtr GetAction(const rules::MatchPtr& match) override;

    std::string cutSceneKey;
};

/// Its children run once, when the turn of that number of the player at that index begins.
class ScenarioTurn : public ScenarioActionGroup {
public:
    static void Describe(engine::Type<ScenarioTurn>& type);

    rules::ActionPtr GetAction(const rules::MatchPtr& match) override;

    int playerNum = 0;
    int turn = 0;
};

/// Its children run each time the event fires.
class ScenarioWhen : public ScenarioActionGroup {
public:
    static void Describe(engine::Type<ScenarioWhen>& type);

    rules::ActionPtr GetAction(const rules::MatchPtr& match) override;

    std::string eventName;

protected:
    std::string getHeader() const override;
};

/// Its children run the first time the event fires.
class ScenarioWhenOnce : public ScenarioWhen {
public:
    rules::ActionPtr GetAction(const rules::MatchPtr& match) override;
};

/// On each firing of the event, the next of its children that may run for it.
class ScenarioRunOnePerEvent : public ScenarioActionGroup {
public:
    static void Describe(engine::Type<ScenarioRunOnePerEvent>& type);

    rules::ActionPtr GetAction(const rules::MatchPtr& match) override;

    std::string eventID;
};

}  // namespace kvr::playmat
