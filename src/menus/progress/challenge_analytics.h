#pragma once

#include <string>

#include "app/analytics/standard_analytics_message.h"
#include "menus/progress/offline_challenges.h"

namespace kvr::menus {

class LevelUtil;

/// A challenge whose completion the player was shown, with the player's level and the progress through it when the
/// scene has a current level.
class AnalyticsChallengeComplete final : public app::StandardAnalyticsMessage {
public:
    AnalyticsChallengeComplete(const ChallengeDefinition& challenge, const std::string& game);
};

/// A challenge offered to the player. Throws when the scene has no `LevelUtil`.
class AnalyticsChallengeOffered final : public app::StandardAnalyticsMessage {
public:
    AnalyticsChallengeOffered(const ChallengeDefinition& challenge, const std::string& game);
};

/// Completed over required at the current level; 1 at the last level, which requires none.
float RankProgress(const LevelUtil& levels);

}  // namespace kvr::menus
