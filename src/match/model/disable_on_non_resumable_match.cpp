/*
 * Decides once whether its scene object is active, after polling each frame first for the match
 * and then for its model. Until both are found the object keeps the state it had.
 */
#include "match/model/disable_on_non_resumable_match.h"

#include "core/services/finder.h"
#include "engine/scene/scene_object.h"
#include "match/model/match_model.h"
#include "match/model/quillan_match.h"

namespace kvr::match {

using namespace engine;

void DisableOnNonResumableMatch::Describe(Type<DisableOnNonResumableMatch>& type) {
    type.Base<Component>().Named("kvr.core.match.DisableOnNonResumableMatch");
}

void DisableOnNonResumableMatch::OnStart() {
    StartRoutine(waitForMatch());
}

Routine DisableOnNonResumableMatch::waitForMatch() {
    while (!(match = core::Finder::TryFind<QuillanMatch>())) co_yield NextFrame;
    while (!(model = core::Finder::TryFind<MatchModel>())) co_yield NextFrame;
    // One true condition is enough to hide the object: a tutorial is hidden even when its match is
    // not live.
    const bool resumable = !match->IsLive() && !model->IsTutorial() && !SpecialMatchNonResumable();
    sceneObject().SetActive(resumable);
}

}  // namespace kvr::match
