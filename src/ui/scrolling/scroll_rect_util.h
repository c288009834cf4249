#pragma once

#include "engine/animation/tween.h"
#include "engine/controls/scroll_view.h"
#include "engine/scene/rect_transform.h"

namespace kvr::ui {

namespace ScrollRectUtil {

using RectRef = engine::Ref<engine::RectTransform>;

/// Brings an item to the middle of the view, in unscaled time. An absent viewport or content is the scroll view's own.
/// Answers the tween; null when the duration is 0, or when there is nothing to scroll.
engine::TweenPtr ScrollTo(const engine::Ref<engine::ScrollView>& scrollRect, const engine::RectTransform& targetItem,
                          RectRef viewportRectTransform, RectRef contentRectTransform, float scrollDuration);

/// The world position of a rectangle's centre, leaving out its own scale and rotation.
engine::Vector3 GetWidgetWorldPoint(const engine::RectTransform& target);
engine::Vector3 GetWorldPointInWidget(const engine::RectTransform& target, engine::Vector3 worldPoint);

/// The direct child of the content that is `rootTransform` or holds it; absent when there is none.
/// Throws `ArgumentNullException` for an absent argument.
RectRef GetContentChildTransformInAncestor(const RectRef& rootTransform, const RectRef& contentTransform);

}  // namespace ScrollRectUtil

}  // namespace kvr::ui
