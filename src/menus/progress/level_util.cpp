/*
 * Derives the player's level from the number of completed challenges and the `Levels` table.
 * Nothing is cached: each query asks the tracker for its count and searches the table again, so
 * answers follow progress immediately. The other level queries build on `GetCurrentLevelIndex`,
 * whose -1 means that no level applies.
 */
#include "menus/progress/level_util.h"

#include "core/services/finder.h"
#include "engine/base/log.h"
#include "match/model/match_model.h"
#include "menus/progress/offline_challenges.h"

namespace kvr::menus {

void WuxLevel::Describe(engine::Type<WuxLevel>& type) {
    type.Named("wux.src.challenges.WuxLevel")
        .Field("Level", &WuxLevel::Level)
        .Field("ChallengesRequired", &WuxLevel::ChallengesRequired)
        .Field("Title", &WuxLevel::Title)
        .Field("InitialFillPercentage", &WuxLevel::InitialFillPercentage);
}

void LevelUtil::Describe(engine::Type<LevelUtil>& type) {
    type.Base<Component>().Named("wux.src.challenges.LevelUtil").Field("Levels", &LevelUtil::Levels);
}

int LevelUtil::completed() const {
    const auto tracker = core::Finder::TryFind<OfflineChallenges>();
    // Without a tracker the count is 0, which yields the levels that require nothing.
    return tracker ? tracker->CompletedChallenges() : 0;
}

int LevelUtil::GetCurrentLevelIndex() const {
    if (Levels.empty()) return -1;
    const int count = completed();
    int index = -1;
    // Stops at the first level not yet reached, so `Levels` must be sorted by ascending
    // `ChallengesRequired`. With requirements 0, 3 and 7 and 5 completions, the index is 1.
    for (std::size_t at = 0; at < Levels.size() && Levels[at].ChallengesRequired <= count; ++at) {
        index = static_cast<int>(at);
    }
    if (index < 0) engine::Log::Error("PlayerLevel is in an unexpected state");
    return index;
}

std::optional<WuxLevel> LevelUtil::GetCurrentLevel() const {
    const int index = GetCurrentLevelIndex();
    return index < 0 ? std::nullopt : std::optional(Levels[index]);
}

std::int32_t LevelUtil::GetChallengesRequiredAtCurrentLevel() const {
    const int index = GetCurrentLevelIndex();
    if (index < 0) return -1;
    if (index + 1 == static_cast<int>(Levels.size())) return 0;
    // The span between two cumulative thresholds: 7 - 3 = 4 in the example above, of which
    // `GetChallengesCompletedForLevel` counts 5 - 3 = 2.
    return Levels[index + 1].ChallengesRequired - Levels[index].ChallengesRequired;
}

std::int32_t LevelUtil::GetChallengesCompletedForLevel() const {
    const int index = GetCurrentLevelIndex();
    return index < 0 ? -1 : completed() - Levels[index].ChallengesRequired;
}

void ChallengeProgression::MatchStarted() {
    const auto tracker = core::Finder::TryFind<OfflineChallenges>();
    const auto model = core::Finder::TryFind<match::MatchModel>();
    // Nothing is passed on before the match has a `GameID`.
    if (tracker && model && model->GameID) tracker->MatchStarted(*model->GameID);
}

std::optional<int> ChallengeProgression::CurrentLevel() {
    const auto levels = core::Finder::TryFind<LevelUtil>();
    const auto level = levels ? levels->GetCurrentLevel() : std::nullopt;
    return level ? std::optional<int>(level->Level) : std::nullopt;
}

}  // namespace kvr::menus
