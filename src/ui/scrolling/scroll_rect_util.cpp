/*
 * Works out and applies the scroll position that centres an item. Centres are taken to world space
 * and then into the viewport's space, where their distance can be measured, and that distance is
 * converted to the scroll view's normalized position. `ScrollTo` then sets the result at once or
 * tweens towards it.
 */
#include "ui/scrolling/scroll_rect_util.h"

namespace kvr::ui::ScrollRectUtil {

using namespace engine;

namespace {

Vector2 positionThatCentres(const ScrollView& view, const RectTransform& item, const RectTransform& viewport,
                            const RectTransform& content) {
    const Vector2 distance = GetWorldPointInWidget(viewport, GetWidgetWorldPoint(viewport)) -
                             GetWorldPointInWidget(viewport, GetWidgetWorldPoint(item));
    // Slack is how far the content can travel, and dividing by it turns a distance into a share of
    // the scroll range. With content 1000 high, a viewport of 400 and an item centred 150 below
    // the middle, y falls by 150 / 600, from 0.75 to 0.5.
    const Vector2 slack = content.LocalRect().Size() - viewport.LocalRect().Size();
    Vector2 position = view.NormalizedPosition();
    // Without slack there is nothing to scroll on that axis, and the division would be by zero.
    if (view.horizontal && slack.x != 0) position.x -= distance.x / slack.x;
    if (view.vertical && slack.y != 0) position.y -= distance.y / slack.y;
    // Clamping keeps the content within its ends, so an item near an end may stop short of the
    // middle.
    return view.movementType == ScrollView::MovementType::Unrestricted ? position : glm::clamp(position, 0.0F, 1.0F);
}

}  // namespace

TweenPtr ScrollTo(const Ref<ScrollView>& scrollRect, const RectTransform& targetItem, RectRef viewportRectTransform,
                  RectRef contentRectTransform, float scrollDuration) {
    if (!scrollRect) return nullptr;
    if (!viewportRectTransform) viewportRectTransform = scrollRect->Viewport();
    if (!contentRectTransform) contentRectTransform = scrollRect->content;
    if (!contentRectTransform) return nullptr;

    const Vector2 goal = positionThatCentres(*scrollRect, targetItem, *viewportRectTransform, *contentRectTransform);
    if (scrollDuration <= 0) {
        scrollRect->SetNormalizedPosition(goal);
        return nullptr;
    }
    // The tween starts from the position at the time of this call, and the callback keeps its own
    // reference to the scroll view.
    return Tween::Between(scrollRect, scrollRect->NormalizedPosition(), goal,
                          {.duration = scrollDuration, .unscaledTime = true},
                          [scrollRect](Vector2 position) { scrollRect->SetNormalizedPosition(position); });
}

Vector3 GetWidgetWorldPoint(const RectTransform& target) {
    // The sum is in the parent's space, hence the parent's transform; without a parent, local
    // space is world space.
    const Vector3 centre = target.LocalPosition() + Vector3(target.LocalRect().Center(), 0);
    return target.Parent() ? target.Parent()->TransformPoint(centre) : centre;
}

Vector3 GetWorldPointInWidget(const RectTransform& target, Vector3 worldPoint) {
    return target.InverseTransformPoint(worldPoint);
}

RectRef GetContentChildTransformInAncestor(const RectRef& rootTransform, const RectRef& contentTransform) {
    if (!rootTransform) throw ArgumentNullException("rootTransform");
    if (!contentTransform) throw ArgumentNullException("contentTransform");
    // Climbs until the parent is the content. From a button in a row it stops at the row; starting
    // at the content itself, it climbs past and ends up absent.
    RectRef each = rootTransform;
    while (each && each->Parent() != contentTransform) each = each->Parent().As<RectTransform>();
    return each;
}

}  // namespace kvr::ui::ScrollRectUtil
