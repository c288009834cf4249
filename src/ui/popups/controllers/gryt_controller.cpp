/*
 * Gathers what a placement needs, namely the centre of the source, the outer bounds and the offset
 * rules, and hands it to GrytUtil. The checks in place come first because the steps after them
 * dereference the current source.
 */
#include "ui/popups/controllers/gryt_controller.h"

#include "ui/geometry/canvas_util.h"
#include "ui/geometry/rect_transform_bounds.h"

namespace kvr::ui {

using namespace engine;

void GrytController::place(const Ref<IGrytContent>& content) {
    if (!currentSource || !content || !content->Active()) return;
    GrytUtil::SetAndAdjustContentPosition(*content, computeCurrentContentBaseScreenPosition(), *currentSource,
                                          getGrytOuterBoundariesScreenRect(), getAllContentOffsetSources());
}

Vector2 GrytController::computeCurrentContentBaseScreenPosition() {
    return currentSource->GetCurrentScreenRect().Center();
}

GrytUtil::OffsetSources GrytController::getAllContentOffsetSources() {
    // The optional tells "not collected yet" from "none found", so an empty result is cached too.
    // Callers get a view into this cache, which ends when the cache is cleared.
    if (!cachedContentOffsetSources) {
        cachedContentOffsetSources = sceneObject().GetComponentsInChildren<IGrytContentPositionOffsetSource>();
    }
    return *cachedContentOffsetSources;
}

std::optional<core::ScreenRect> GrytController::screenRectOf(const Ref<RectTransform>& rect) {
    if (!rect) return std::nullopt;
    const Canvas& canvas = Canvas::Of(*rect)->RootCanvas();
    const Rect onCanvas = CanvasUtil::GetBoundsAsCanvasRect(RectTransformBounds::CalculateBounds(rect), *rect, canvas);
    return CanvasUtil::CanvasRectToScreenRect(onCanvas, canvas);
}

}  // namespace kvr::ui
