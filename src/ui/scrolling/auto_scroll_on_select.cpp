/*
 * Reacts to selection by scrolling the enclosing list. `initialize` finds the scroll view and the
 * rectangle to centre, either at the start or at each spawn of a pooled item, and `OnSelect` falls
 * back on it when neither has happened yet. A selection that passes the input module and
 * visibility checks starts a routine, which leaves the movement to `ScrollRectUtil::ScrollTo`.
 */
#include "ui/scrolling/auto_scroll_on_select.h"

#include "core/scene/component_lookup.h"
#include "engine/types/type.h"
#include "input/base/event_system_extensions.h"
#include "ui/pools/poolable_item.h"
#include "ui/scrolling/scroll_rect_util.h"

namespace kvr::ui {

using namespace engine;

using core::SceneObjectUtil::GetComponentOnAncestor;

void WuxContinueAutoScrollOnSelect::Describe(Type<WuxContinueAutoScrollOnSelect>& type) {
    using Self = WuxContinueAutoScrollOnSelect;
    type.Base<Component>()
        .Field("limitToInputModuleType", &Self::limitToInputModuleType)
        .Field("scrollDurationSecs", &Self::scrollDurationSecs)
        .Field("autoCenterWhenSelected", &Self::autoCenterWhenSelected)
        .Field("thisIsScrollTarget", &Self::thisIsScrollTarget)
        .Field("requireOnScreen", &Self::requireOnScreen)
        .Operation("AutoCenterWhenSelected", &Self::AutoCenterWhenSelected)
        .Operation("RequireOnScreen", &Self::RequireOnScreen);
}

void WuxContinueAutoScrollOnSelect::OnStart() {
    // A pooled item can land in another list each time it is spawned, so its references are looked
    // up anew on every spawn.
    if (const auto poolable = GetComponentOnAncestor<PoolableItem>(this)) {
        poolable->OnSpawn.Add(this, &WuxContinueAutoScrollOnSelect::initialize);
    } else if (!itemRectTransform) {
        initialize();
    }
}

void WuxContinueAutoScrollOnSelect::initialize() {
    // Cleared first, so that a failed lookup cannot leave the target of an earlier list behind.
    itemRectTransform = nullptr;
    scrollRect = GetComponentOnAncestor<ScrollView>(this);
    if (!scrollRect || !scrollRect->content) {
        Destroy(this);
        return;
    }
    const Ref<RectTransform> own = transform().AsRect();
    // By default the target is the direct child of the content, so selecting a button deep inside
    // a row centres the whole row.
    itemRectTransform =
        thisIsScrollTarget || !own ? own : ScrollRectUtil::GetContentChildTransformInAncestor(own, scrollRect->content);
    if (!itemRectTransform) {
        throw InvalidOperationException(
            "WuxContinueAutoScrollOnSelect is not valid without a selectable rectangle "
            "parented under a valid scroll view.");
    }
}

void WuxContinueAutoScrollOnSelect::OnSelect(BaseEventData&) {
    if (!itemRectTransform) initialize();
    // Checked again because `initialize` may just have found no scroll view and left the target
    // empty.
    if (!itemRectTransform || !scrollRect || !suitsInputModule()) return;
    if (!requireOnScreen || isWithinScrollView()) StartRoutine(scrollIntoView());
}

bool WuxContinueAutoScrollOnSelect::isWithinScrollView() const {
    const RectTransform& view = scrollRect->rectTransform();
    // Only the object's position is tested, not its whole rectangle: a partly visible item counts
    // as inside as long as that point is.
    return view.LocalRect().Contains(view.InverseTransformPoint(transform().Position()));
}

bool WuxContinueAutoScrollOnSelect::suitsInputModule() const {
    return limitToInputModuleType.empty() ||
           limitToInputModuleType == input::GetCurrentModuleType(EventSystem::Current());
}

Routine WuxContinueAutoScrollOnSelect::scrollIntoView() {
    // A list that has just been filled is laid out by then.
    co_yield NextFrame;
    // The flag and the target are read after the wait, since either may have changed during that
    // frame.
    if (autoCenterWhenSelected && itemRectTransform) {
        ScrollRectUtil::ScrollTo(scrollRect, *itemRectTransform, nullptr, nullptr, scrollDurationSecs);
    }
}

}  // namespace kvr::ui
