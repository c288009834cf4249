/*
 * Computes where a content's root goes and moves it there once, at the end. The bounds are applied
 * after the offset rules and so have the last word, even if that undoes part of an offset.
 */
#include "ui/popups/gryt_util.h"

#include "ui/geometry/canvas_util.h"

namespace kvr::ui::GrytUtil {

using namespace engine;

using core::ScreenRect;

Vector2 GetAdjustedGrytContentPosition(IGrytContent& content, Vector2 contentScreenPosition, const IGrytSource& source,
                                       const std::optional<ScreenRect>& outerBounds, OffsetSources offsetSources) {
    for (const auto& offset : offsetSources) {
        if (offset && offset->Enabled()) offset->OffsetContentScreenPosition(content, source, contentScreenPosition);
    }
    if (!outerBounds) return contentScreenPosition;
    const ScreenRect area = content.GetScreenAreaOccupiedAtRootPosition(contentScreenPosition);
    // The excess is signed, so one subtraction serves both sides: an area reaching x 2000 in
    // bounds that end at 1920 moves left by 80.
    return contentScreenPosition - CanvasUtil::GetScreenRectOutOfBoundsDimensions(area, *outerBounds, true);
}

void SetAndAdjustContentPosition(IGrytContent& content, Vector2 contentScreenPosition, const IGrytSource& source,
                                 const std::optional<ScreenRect>& outerBounds, OffsetSources offsetSources) {
    content.SetRootScreenPosition(
        GetAdjustedGrytContentPosition(content, contentScreenPosition, source, outerBounds, offsetSources));
}

}  // namespace kvr::ui::GrytUtil
