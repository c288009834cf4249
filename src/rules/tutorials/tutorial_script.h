#pragma once

#include <memory>
#include <string>
#include <vector>

#include "rules/actions/tutorial_action.h"
#include "rules/base/action.h"
#include "rules/base/event.h"

namespace kvr::rules {

using TutorialActions = std::vector<std::shared_ptr<TutorialAction>>;

/// A scripted lesson: steps that run when events fire. Steps are numbered in the order in which they are built, from
/// 1000, and the playmat records each one that ran, so that a lesson built again after a load skips them. Build it
/// once the playmat holds its restored attributes, always in the same order; a script is used once.
class TutorialScript {
public:
    explicit TutorialScript(const MatchPtr& match) : match(match) {}
    virtual ~TutorialScript() = default;

    /// The lesson's steps; none by default.
    virtual std::vector<ActionPtr> innerActions() { return {}; }
    /// Registers every step's reaction.
    ActionPtr GetAction();

    ActionPtr When(const std::string& name, std::shared_ptr<TutorialAction> tutorialAction);
    ActionPtr When(const std::string& name, const TutorialActions& tutorialActions);
    ActionPtr When(const std::string& name, std::vector<ActionPtr> actions);
    ActionPtr When(const EventPtr& evt, const TutorialActions& tutorialActions);
    ActionPtr When(const EventPtr& evt, std::vector<ActionPtr> actions);
    /// Neither numbered nor recorded: registered at every build.
    ActionPtr WhenAndReload(const EventPtr& evt, const TutorialActions& tutorialActions);
    ActionPtr WhenAndReload(const std::string& name, std::vector<ActionPtr> actions);
    ActionPtr WhenOnce(const std::string& name, std::shared_ptr<TutorialAction> tutorialAction);
    ActionPtr WhenOnce(const std::string& name, const TutorialActions& tutorialActions);
    ActionPtr WhenOnce(const EventPtr& evt, const TutorialActions& tutorialActions);
    ActionPtr WhenOnceAction(const std::string& name, std::vector<ActionPtr> actions);
    ActionPtr WhenOnceAction(const EventPtr& evt, std::vector<ActionPtr> actions);

protected:
    std::weak_ptr<Match> match;
    int counter = 1000;

private:
    std::vector<ActionPtr> emitted(const TutorialActions& tutorialActions) const;
    ActionPtr recorded(const EventPtr& evt, std::vector<ActionPtr> content, bool once);
    ActionPtr react(const EventPtr& evt, ActionPtr step, bool once) const;
};

}  // namespace kvr::rules
