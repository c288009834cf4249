/*
 * Keeps one scene object instantiated while the match model reports an initialized match, and
 * destroys it when that ends. `OnStart` starts a routine that picks the object once, from the
 * player's level and the match type, and then polls the model every frame. The level is the stored
 * tray or, failing that, what `LevelUtil` reports.
 */
#include "menus/progress/instantiate_by_level.h"

#include <algorithm>

#include "app/preferences/prefs.h"
#include "core/services/finder.h"
#include "match/model/match_model.h"
#include "menus/progress/level_util.h"

namespace kvr::menus {

namespace {

/// The selected tray, else the level reached, else -1.
std::int32_t shownLevel() {
    const std::int32_t tray = app::Prefs::GetLastAccountInt("SelectedTray", -1);
    if (tray != -1) return tray;
    const auto levels = core::Finder::TryFind<LevelUtil>();
    const auto level = levels ? levels->GetCurrentLevel() : std::nullopt;
    return level ? level->Level : -1;
}

}  // namespace

void LevelInstantiator::Describe(engine::Type<LevelInstantiator>& type) {
    type.Named("wux.src.challenges.LevelInstantiator")
        .Field("Level", &LevelInstantiator::Level)
        .Field("Target", &LevelInstantiator::Target);
}

void InstantiateByLevel::Describe(engine::Type<InstantiateByLevel>& type) {
    type.Base<TriggeredInstantiator>()
        .Named("wux.src.challenges.InstantiateByLevel")
        .Field("targetList", &InstantiateByLevel::targetList)
        .Field("defaultTarget", &InstantiateByLevel::defaultTarget);
}

void InstantiateByLevel::OnStart() {
    StartRoutine(follow());
}

engine::Routine InstantiateByLevel::follow() {
    // The match type and the level are taken once, when the scene starts: each match scene is made for its match.
    const auto model = core::Finder::FindOrThrow<match::MatchModel>();
    const bool passed = model->MatchType == net::MatchType::PassAndPlay;
    const std::int32_t level = shownLevel();
    // The first entry with this level wins. Without one, as for a level of -1, or when the entry's
    // own `Target` is empty, `forLevel` is null and `defaultTarget` is used below.
    const auto entry = std::ranges::find(targetList, level, &LevelInstantiator::Level);
    const engine::Ref<engine::SceneObject> forLevel = entry == targetList.end() ? nullptr : entry->Target;
    for (;;) {
        // Tested on each pass, since the model may go away while the routine waits for the next
        // frame.
        if (!model) co_return;
        if (model->MatchInitialized && !Instantiated()) {
            // The choice goes into `Template` before `Instantiate` runs.
            Template = forLevel && !passed ? forLevel : defaultTarget;
            Instantiate();
        } else if (!model->MatchInitialized && Instantiated()) {
            DestroyInstance();
        }
        co_yield engine::NextFrame;
    }
}

}  // namespace kvr::menus
