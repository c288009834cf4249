#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "engine/maths/curve.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "menus/progress/level_util.h"

namespace kvr::menus {

/// The player's level and the fill of the bar towards the next. A completed challenge moves the bar; a level-up fills
/// it, selects the new level's tray and records the levels on the platform's scoreboard.
class LevelUpBarRenderer : public engine::Component {
public:
    static void Describe(engine::Type<LevelUpBarRenderer>& type);

    void OnEnable() override { Render(); }

    /// Reads the level and the fill anew.
    void Render();
    void Event_UpdateLevelTitle();
    /// 0 without levels; 1 at the last level, which requires no more.
    static float ConvertToFillAmount(const LevelUtil* levelUtil);
    engine::Routine SetAnimationVariables();
    /// Stores what a level reached since the shown one brings: the tray, and the levels' scoreboard records, which
    /// the caller saves with its own changes before the bar moves. False without a new level.
    bool CommitLevelUp();
    /// Moves the bar to the current level's fill, through a level-up when one was reached, and then posts the
    /// scoreboard records.
    engine::Routine ChallengeCompleted();
    /// Ends at the target once the curve's time has run out.
    engine::Routine MoveProgressBar(float startingFillAmount, float targetFillAmount);

    std::optional<WuxLevel> CachedLevel() const { return cachedLevel; }
    float CachedFillAmount() const { return cachedFillAmount; }

    std::string LeveledUpProperty = "LevelUp";
    std::string ProgressingProperty = "Progressing";
    std::string ProgressProperty = "Progress";
    std::string formattedLevelText = "level.progression";
    engine::Ref<engine::TextGraphic> text;
    engine::Ref<engine::Animator> XpBar;
    /// The bar's picture, uncovered as far as "Progress" says; may be absent.
    engine::Ref<engine::Image> fill;
    float levelupProgressDuration = 1;
    engine::AnimationCurve curve = engine::AnimationCurve::Constant(0, 1, 1);
    engine::Ref<LevelUtil> PlayerLevel;
    engine::Event<> OnLevelChanged;

protected:
    virtual void onLevelUp() { OnLevelChanged.Raise(); }

private:
    void setProgress(float value);

    std::optional<WuxLevel> cachedLevel;
    float cachedFillAmount = 0;
    /// The level whose tray and records are stored, so that they are stored once.
    std::optional<std::int32_t> committedLevel;
};

}  // namespace kvr::menus
