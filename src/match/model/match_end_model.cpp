/*
 * Keeps the end message and works out the outcome from it on demand, caching the result until the
 * model's version changes.
 */
#include "match/model/match_end_model.h"

#include <algorithm>

namespace kvr::match {

void MatchEndModel::SetGameEndedMessage(std::shared_ptr<match::GameEnded> message) {
    gameEnded = std::move(message);
    markDirty();
}

std::optional<Outcomes> MatchEndModel::Outcome() {
    const std::uint64_t version = Version();
    if (version == outcomeVersion) return outcome;
    outcomeVersion = version;
    rewardsVersion = version;
    if (!gameEnded) {
        outcome.reset();
    } else if (gameEnded->draw) {
        // One loser with the crash reason turns the draw into a crash; without the draw flag the
        // reasons are not looked at.
        const bool crashed =
            std::ranges::any_of(gameEnded->loserMap, [](const auto& loser) { return loser.second == CRASH; });
        outcome = crashed ? Outcomes::CRASH : Outcomes::Draw;
    } else {
        const std::optional<core::AccountID> local = localAccount ? localAccount() : std::nullopt;
        // An unknown local account counts as a loss.
        const bool won = local && gameEnded->DidPlayerWin(*local);
        outcome = won ? Outcomes::Win : Outcomes::Lose;
    }
    return outcome;
}

}  // namespace kvr::match
