#pragma once

#include "engine/routines/routine.h"
#include "rules/base/entity.h"

namespace kvr::net {
struct SelectionMessage;
}

namespace kvr::rules {

class AIChoiceContext;

/// A seat of the match. It owns itself and, once rebuilt, everything below it.
class PlayerEntity : public Entity {
public:
    PlayerEntity(const MatchPtr& match, const core::AccountID& accountID, std::string name);
    PlayerEntity(Entity& other, const core::AccountID& accountID, std::string name);
    PlayerEntity(std::shared_ptr<const net::SerializedEntity> record, const MatchPtr& match, const EntityPtr& parent);

    /// Run before this automated player answers; nothing by default.
    virtual ActionPtr GetPlayerPreAIDecisionAction(const std::shared_ptr<net::SelectionMessage>& selection);
    /// The automated answer, as a routine for the free-running runner: it polls until the match's thread has paused
    /// on the choice, answers with `DefaultRandomChoice`, and ends; it also ends once the match is gone or disposed.
    virtual engine::SequencePtr SelectFrom(std::shared_ptr<net::SelectionMessage> selection,
                                           const std::shared_ptr<rules::Match>& match);
    /// Writes a uniformly random answer into the match. A kind of choice that it does not know gets no answer; a
    /// step it cannot read, or a number choice with no value to draw, fails.
    virtual void DefaultRandomChoice(const std::shared_ptr<net::SelectionMessage>& selection,
                                     const AIChoiceContext& context);

    bool IsAI() const;

    core::AccountID AccountID;
    int ConsecutiveAITimeouts = 0;

protected:
    void created() override;
};

}  // namespace kvr::rules
