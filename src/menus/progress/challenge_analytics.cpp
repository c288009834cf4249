/*
 * Builds the analytics messages for offered and completed challenges from one shared set of keys.
 * The two differ in how they find LevelUtil: a completion is reported without rank data if there
 * is none, an offer throws.
 */
#include "menus/progress/challenge_analytics.h"

#include "core/platform/device_identity.h"
#include "core/services/finder.h"
#include "menus/progress/level_util.h"

namespace kvr::menus {

using engine::Value;

namespace {

Value::Map challengeKeys(const ChallengeDefinition& challenge, const LevelUtil* levels) {
    Value::Map keys{{"device_id", core::DeviceUniqueIdentifier::ID()},
                    {"challenge_id", challenge.ChallengeID()},
                    {"challenge_name", challenge.Name()}};
    // A null levels and a missing current level end the same way: both rank keys are left out
    // instead of being sent as zero.
    const auto level = levels ? levels->GetCurrentLevel() : std::nullopt;
    if (level) {
        keys.Add("player_rank", level->Level);
        keys.Add("rank_progress", RankProgress(*levels));
    }
    return keys;
}

}  // namespace

float RankProgress(const LevelUtil& levels) {
    const std::int32_t required = levels.GetChallengesRequiredAtCurrentLevel();
    // Also keeps the division below away from zero.
    if (required <= 0) return 1;
    // Both counts are cast before dividing, so 1 of 4 gives 0.25 where integer division would give
    // 0. The result is not capped at 1.
    return static_cast<float>(levels.GetChallengesCompletedForLevel()) / static_cast<float>(required);
}

AnalyticsChallengeComplete::AnalyticsChallengeComplete(const ChallengeDefinition& challenge, const std::string& game)
    : StandardAnalyticsMessage("AnalyticsChallengeComplete",
                               challengeKeys(challenge, core::Finder::TryFind<LevelUtil>().Get()), game) {}

AnalyticsChallengeOffered::AnalyticsChallengeOffered(const ChallengeDefinition& challenge, const std::string& game)
    : StandardAnalyticsMessage("AnalyticsChallengeOffered",
                               challengeKeys(challenge, core::Finder::FindOrThrow<LevelUtil>().Get()), game) {}

}  // namespace kvr::menus
