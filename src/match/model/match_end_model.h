#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/models/versioned_model.h"
#include "match/model/game_ended.h"

namespace kvr::match {

BOOST_DEFINE_ENUM_CLASS(Outcomes, Draw, Lose, Win, CRASH)

/// How the current match ended, once the server has said so.
class MatchEndModel : public core::VersionedModel {
public:
    /// The loser's reason when the server itself failed.
    static constexpr const char* CRASH = "ServerCrash";

    /// `localAccount` answers the account that plays here.
    explicit MatchEndModel(std::function<std::optional<core::AccountID>()> localAccount)
        : localAccount(std::move(localAccount)) {}

    const std::shared_ptr<match::GameEnded>& GameEndedMessage() const { return gameEnded; }
    void SetGameEndedMessage(std::shared_ptr<match::GameEnded> message);
    bool Ready() const { return gameEnded != nullptr; }
    /// None until the match has ended.
    std::optional<Outcomes> Outcome();
    /// The model's version when the outcome was last worked out, for what rewards it.
    std::uint64_t RewardsVersion() const { return rewardsVersion; }

private:
    std::function<std::optional<core::AccountID>()> localAccount;
    std::shared_ptr<match::GameEnded> gameEnded;
    std::optional<Outcomes> outcome;
    std::uint64_t outcomeVersion = 0;
    std::uint64_t rewardsVersion = 0;
};

}  // namespace kvr::match
