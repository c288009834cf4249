#pragma once

#include "rules/base/player_entity.h"

namespace kvr::net {
struct SelectionWithTargetsRequired;
}

namespace kvr::testing {

/// The automated seat of the fixture edition. It ranks a candidate for each card of an offer, and one for passing,
/// and aims each at one of its valid targets; every draw is the match's, so a seed replays the same answers.
class EditionAutomaton : public rules::PlayerEntity {
public:
    EditionAutomaton(const rules::MatchPtr& match, const core::AccountID& accountID, std::string name);
    EditionAutomaton(std::shared_ptr<const net::SerializedEntity> record, const rules::MatchPtr& match,
                     const rules::EntityPtr& parent)
        : PlayerEntity(std::move(record), match, parent) {}

    /// Answers a card offer with its best candidate; any other offer by the default draw.
    void DefaultRandomChoice(const std::shared_ptr<net::SelectionMessage>& selection,
                             const rules::AIChoiceContext& context) override;
    /// Writes the best candidate's answer to a card offer into the match.
    void Answer(const std::shared_ptr<net::SelectionWithTargetsRequired>& offer, rules::Match& match);
};

}  // namespace kvr::testing
