/*
 * Answers whether a transform may be interacted with or hit by rays through one upward search over
 * its groups, told which flag to read.
 */
#include "engine/canvas/canvas_group.h"

namespace kvr::engine {
namespace {

bool allGroupsSet(const Transform& transform, bool CanvasGroup::* flag) {
    bool allowed = true;
    transform.sceneObject().FindComponent(SceneObject::Where::Above, Inactive::Include, [&](Component& each) {
        const auto* group = dynamic_cast<const CanvasGroup*>(&each);
        // A disabled group is passed over entirely, so its ignoreParentGroups does not end the
        // search either.
        if (!group || !group->Enabled()) return false;
        allowed = group->*flag;
        // True ends the search: one cleared flag settles the answer, and a group that ignores its
        // parents still counts itself.
        return !allowed || group->ignoreParentGroups;
    });
    return allowed;
}

}  // namespace

void CanvasGroup::Describe(Type<CanvasGroup>& type) {
    type.Base<CanvasElement>()
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

bool CanvasGroup::AllowInteraction(const Transform& transform) {
    return allGroupsSet(transform, &CanvasGroup::interactable);
}
bool CanvasGroup::AllowRaycasts(const Transform& transform) {
    return allGroupsSet(transform, &CanvasGroup::blocksRaycasts);
}

}  // namespace kvr::engine
