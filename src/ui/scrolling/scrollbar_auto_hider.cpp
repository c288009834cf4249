/*
 * Compares the content with the object's own rectangle each frame and switches the scrollbar
 * objects on or off, one axis at a time.
 */
#include "ui/scrolling/scrollbar_auto_hider.h"

#include "core/scene/component_lookup.h"
#include "engine/scene/rect_transform.h"

namespace kvr::ui {

using namespace engine;

void ScrollbarAutoHider::OnCreate() {
    core::SceneObjectUtil::GetComponentOrThrow(this, scroll);
    // Both bars stay hidden until the first frame has measured the content.
    showBars(false, false);
}

void ScrollbarAutoHider::OnFrame() {
    const Vector2 overflow = scroll->content->LocalRect().Size() - rectTransform().LocalRect().Size();
    showBars(overflow.x > 0, overflow.y > 0);
}

void ScrollbarAutoHider::showBars(bool horizontal, bool vertical) const {
    // Either bar may be absent from the scroll view.
    if (scroll->horizontalScrollbar) scroll->horizontalScrollbar->sceneObject().SetActive(horizontal);
    if (scroll->verticalScrollbar) scroll->verticalScrollbar->sceneObject().SetActive(vertical);
}

}  // namespace kvr::ui
