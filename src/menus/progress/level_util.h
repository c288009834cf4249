#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "match/navigation/menu_navigation.h"

namespace kvr::menus {

class OfflineChallenges;

/// One level of the player, reached at a number of completed challenges.
struct WuxLevel {
    static void Describe(engine::Type<WuxLevel>& type);

    std::int32_t Level = 0;
    std::int32_t ChallengesRequired = 0;
    /// A localization key.
    std::string Title;
    /// The level bar's fill as the level begins, from 0 to 1.
    float InitialFillPercentage = 0;
};

/// The player's level, from the challenges whose completion has been shown. The tracker is looked up on each query.
class LevelUtil final : public engine::Component {
public:
    static void Describe(engine::Type<LevelUtil>& type);

    /// -1 without levels, and (logged) when even the first level needs more.
    int GetCurrentLevelIndex() const;
    /// None at index -1.
    std::optional<WuxLevel> GetCurrentLevel() const;
    /// To reach the next level from this one; 0 at the last, -1 at index -1.
    std::int32_t GetChallengesRequiredAtCurrentLevel() const;
    /// Since this level was reached; -1 at index -1.
    std::int32_t GetChallengesCompletedForLevel() const;

    /// In ascending order of `ChallengesRequired`, the first at 0.
    std::vector<WuxLevel> Levels;

private:
    int completed() const;
};

/// What the match library learns of progression: the start of a match goes to the tracker, and the level is that of
/// the scene's `LevelUtil`. Both are looked up when asked, and may be absent.
class ChallengeProgression final : public match::IProgressionHook {
public:
    void MatchStarted() override;
    std::optional<int> CurrentLevel() override;
};

}  // namespace kvr::menus
