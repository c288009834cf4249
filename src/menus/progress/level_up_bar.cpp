/*
 * Draws the player's level and its fill, and animates the bar when challenges are completed.
 * `Render` caches the level and fill being shown; `ChallengeCompleted` compares that cache with
 * what `LevelUtil` reports now, and the difference decides between a plain move and a level-up.
 * The cache therefore lags behind the real progress until the animation has caught up.
 * `CommitLevelUp` stores the results of a level-up separately, so that they can be saved before
 * anything moves.
 */
#include "menus/progress/level_up_bar.h"

#include <algorithm>

#include "app/preferences/prefs.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/platform/player_prefs.h"
#include "core/services/finder.h"
#include "engine/time/time.h"
#include "menus/progress/offline_challenges.h"
#include "online/platform/scoreboards.h"

namespace kvr::menus {

namespace {

constexpr std::int32_t levelScoreDelta = 100;

// No level counts as -1, so two absent levels compare as equal and are not taken for a level-up.
std::int32_t levelOf(const std::optional<WuxLevel>& level) {
    return level ? level->Level : -1;
}

}  // namespace

void LevelUpBarRenderer::Describe(engine::Type<LevelUpBarRenderer>& type) {
    type.Base<Component>()
        .Named("wux.src.challenges.LevelUpBarRenderer")
        .Field("LeveledUpProperty", &LevelUpBarRenderer::LeveledUpProperty)
        .Field("ProgressingProperty", &LevelUpBarRenderer::ProgressingProperty)
        .Field("ProgressProperty", &LevelUpBarRenderer::ProgressProperty)
        .Field("formattedLevelText", &LevelUpBarRenderer::formattedLevelText)
        .Field("text", &LevelUpBarRenderer::text)
        .Field("XpBar", &LevelUpBarRenderer::XpBar)
        .Field("fill", &LevelUpBarRenderer::fill)
        .Field("levelupProgressDuration", &LevelUpBarRenderer::levelupProgressDuration)
        .Field("curve", &LevelUpBarRenderer::curve)
        .Field("PlayerLevel", &LevelUpBarRenderer::PlayerLevel)
        .Field("OnLevelChanged", &LevelUpBarRenderer::OnLevelChanged)
        .Operation("Event_UpdateLevelTitle", &LevelUpBarRenderer::Event_UpdateLevelTitle);
}

void LevelUpBarRenderer::Render() {
    if (!PlayerLevel) PlayerLevel = core::Finder::TryFind<LevelUtil>();
    cachedLevel = PlayerLevel ? PlayerLevel->GetCurrentLevel() : std::nullopt;
    Event_UpdateLevelTitle();
    cachedFillAmount = ConvertToFillAmount(PlayerLevel.Get());
    // The title is set at once, but the fill may have to wait for the animator's object to become
    // active. The routine reads `cachedFillAmount` only after that wait, so it shows the latest
    // value.
    StartRoutine(SetAnimationVariables());
}

void LevelUpBarRenderer::Event_UpdateLevelTitle() {
    if (!text || !cachedLevel) return;
    text->SetText(core::L::LT(formattedLevelText, std::to_string(cachedLevel->Level), core::L::LT(cachedLevel->Title)));
}

float LevelUpBarRenderer::ConvertToFillAmount(const LevelUtil* levelUtil) {
    const auto level = levelUtil ? levelUtil->GetCurrentLevel() : std::nullopt;
    if (!level) return 0;
    const std::int32_t required = levelUtil->GetChallengesRequiredAtCurrentLevel();
    // The last level requires 0 more, which would divide by zero below; the bar is shown full
    // instead.
    if (required <= 0) return 1;
    const float share = static_cast<float>(levelUtil->GetChallengesCompletedForLevel()) / static_cast<float>(required);
    // The share fills only what the initial percentage leaves free. With an initial fill of 0.1
    // and 2 of 4 challenges done, the result is 0.1 + 0.5 * 0.9 = 0.55.
    return level->InitialFillPercentage + share * (1 - level->InitialFillPercentage);
}

engine::Routine LevelUpBarRenderer::SetAnimationVariables() {
    while (XpBar && !XpBar->sceneObject().ActiveInHierarchy()) co_yield engine::NextFrame;
    setProgress(cachedFillAmount);
}

bool LevelUpBarRenderer::CommitLevelUp() {
    const auto current = PlayerLevel ? PlayerLevel->GetCurrentLevel() : std::nullopt;
    // The last test lets a caller commit ahead of `ChallengeCompleted`, which calls this again for
    // the same level-up and then stores nothing. With level 3 shown and 5 reached, the first call
    // records "level2" to "level5" and selects tray 5.
    if (!current || current->Level == levelOf(cachedLevel) || committedLevel == current->Level) return false;
    const std::string account = OfflineChallenges::LastAccount();
    // Every level from 2 up is recorded again; the service keeps each level's record once.
    for (std::int32_t level = 2; level <= current->Level; ++level) {
        online::PendingScoreboardEvents::Add(account, "level" + std::to_string(level), levelScoreDelta, 1);
    }
    // This saves the records with the tray.
    app::Prefs::SetLastAccountInt("SelectedTray", current->Level);
    committedLevel = current->Level;
    return true;
}

engine::Routine LevelUpBarRenderer::ChallengeCompleted() {
    const auto current = PlayerLevel ? PlayerLevel->GetCurrentLevel() : std::nullopt;
    if (XpBar) XpBar->SetBool(ProgressingProperty, true);
    float target = 0;
    if (levelOf(current) == levelOf(cachedLevel)) {
        target = ConvertToFillAmount(PlayerLevel.Get());
        co_yield MoveProgressBar(cachedFillAmount, target);
    } else {
        // Stores the level-up before the first wait, unless a caller has already done so; an
        // interrupted animation then loses nothing.
        CommitLevelUp();
        co_yield MoveProgressBar(cachedFillAmount, 1);
        if (XpBar) {
            XpBar->SetTrigger(LeveledUpProperty);
            // The old level ended at 1, and the new one starts from empty. A jump over several
            // levels still plays a single fill and trigger.
            setProgress(0);
        }
        cachedLevel = current;
        cachedFillAmount = 0;
        // The shown level has now caught up, so the marker has done its work and is cleared for
        // the next level-up.
        committedLevel.reset();
        Event_UpdateLevelTitle();
        const app::Prefs& prefs = app::Prefs::Get();
        commands::CommandUtil::Execute(std::make_shared<online::FlushScoreboardEvents>(
            OfflineChallenges::LastAccount(), prefs.PlatformScoreboardURL.Get().value_or(""),
            prefs.PlatformScoreboardClient.Get().value_or("")));
        onLevelUp();
        // Read again after the animation, so the second move ends at the progress of this moment
        // within the new level.
        target = ConvertToFillAmount(PlayerLevel.Get());
        co_yield MoveProgressBar(0, target);
    }
    if (XpBar) XpBar->SetBool(ProgressingProperty, false);
    // The next move starts where this one ended.
    cachedFillAmount = target;
}

void LevelUpBarRenderer::setProgress(float value) {
    if (XpBar) XpBar->SetFloat(ProgressProperty, value);
    if (fill) fill->fillAmount = value;
}

engine::Routine LevelUpBarRenderer::MoveProgressBar(float startingFillAmount, float targetFillAmount) {
    const float began = engine::Time::RealSinceStart();
    for (;;) {
        if (!XpBar) co_return;
        // The factor multiplies the elapsed real time, so a larger value shortens the move: with a
        // curve ending at 1, a factor of 2 ends it after half a second.
        const float t = (engine::Time::RealSinceStart() - began) * levelupProgressDuration;
        // A curve that never reaches 1, or a fill a hair short of the target, still ends the move with its time.
        if (t >= curve.EndTime()) {
            setProgress(targetFillAmount);
            co_return;
        }
        const float eased = std::clamp(curve.Evaluate(t), 0.0F, 1.0F);
        // With the curve at 0.5, a move from 0.2 to 0.6 shows 0.4. The clamp keeps a curve that
        // overshoots from carrying the bar past either end.
        setProgress(startingFillAmount + (targetFillAmount - startingFillAmount) * eased);
        if (XpBar->GetFloat(ProgressProperty) == targetFillAmount) co_return;
        co_yield engine::NextFrame;
    }
}

}  // namespace kvr::menus
