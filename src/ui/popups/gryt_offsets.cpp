/*
 * Holds the rules that move a pop-up's root point before it is shown. Each rule reads the source's
 * screen rectangle and changes the point in place, so it builds on what earlier rules did. Two of
 * them first ask whether touch rules apply, and the overlap rule also asks the content which area
 * it would cover.
 */
#include "ui/popups/gryt_offsets.h"

#include "core/logging/debug.h"
#include "core/services/finder.h"
#include "ui/geometry/canvas_util.h"

namespace kvr::ui {

using namespace engine;

using core::ScreenRect;

namespace {

// On an overlay canvas the world corners are already screen pixels; on others they have to be
// projected through the canvas's event camera.
ScreenRect onScreen(const RectTransform& rect, const Canvas& canvas) {
    if (!canvas.IsOverlay()) return ScreenRect::FromRectTransform(rect, canvas.EventCamera());
    return ScreenRect::RectContainingPoints(rect.WorldCorners());
}

}  // namespace

void GrytOffset::Describe(Type<GrytOffset>& type) {
    type.Base<Component>().Field("grytCanvas", &GrytOffset::grytCanvas);
}

void GrytOffset::OnStart() {
    if (grytCanvas) return;
    if (const Ref<Canvas> nearest = Canvas::Of(transform())) grytCanvas = nearest->RootCanvas();
}

// A factored offset is multiplied by the source's size on each axis: (0, 1.5) for a source of 200
// by 100 pixels gives (0, 150). Otherwise grytCanvas is dereferenced for the conversion and must
// be set.
Vector2 GrytOffset::inPixels(Vector2 offset, bool isFactored, const ScreenRect& sourceRect) const {
    return isFactored ? offset * sourceRect.Size() : CanvasUtil::CanvasVectorToScreenVector(offset, *grytCanvas);
}

void GrytOffsetSimple::Describe(Type<GrytOffsetSimple>& type) {
    type.Base<GrytOffset>()
        .Field("grytPositionOffset", &GrytOffsetSimple::grytPositionOffset)
        .Field("offsetIsFactored", &GrytOffsetSimple::offsetIsFactored);
}

void GrytOffsetSimple::OffsetContentScreenPosition(IGrytContent&, const IGrytSource& source,
                                                   Vector2& contentScreenPosition) {
    contentScreenPosition += inPixels(grytPositionOffset, offsetIsFactored, source.GetCurrentScreenRect());
}

void GrytTouchOffset::Describe(Type<GrytTouchOffset>& type) {
    type.Base<GrytOffset>().Field("forTouchModeOnly", &GrytTouchOffset::forTouchModeOnly);
}

void GrytTouchOffset::OnStart() {
    GrytOffset::OnStart();
    // The input manager may stay null, in which case applies() answers true and the rule works as
    // it does for touch.
    core::Finder::TryFind(input);
}

void OffsetByScreenSegment::Describe(Type<OffsetByScreenSegment>& type) {
    type.Field("screenSegmentRect", &OffsetByScreenSegment::screenSegmentRect)
        .Field("offset", &OffsetByScreenSegment::offset)
        .Field("offsetIsFactored", &OffsetByScreenSegment::offsetIsFactored);
}

void GrytOffsetPositionByScreenSegment::Describe(Type<GrytOffsetPositionByScreenSegment>& type) {
    type.Base<GrytTouchOffset>().Field("offsetsByScreenSegments",
                                       &GrytOffsetPositionByScreenSegment::offsetsByScreenSegments);
}

void GrytOffsetPositionByScreenSegment::OffsetContentScreenPosition(IGrytContent&, const IGrytSource& source,
                                                                    Vector2& contentScreenPosition) {
    if (!applies()) return;
    const ScreenRect sourceRect = source.GetCurrentScreenRect();
    if (const OffsetByScreenSegment* segment = segmentHolding(sourceRect)) {
        contentScreenPosition += inPixels(segment->offset, segment->offsetIsFactored, sourceRect);
    }
}

// Returns null when no segment shares any area with the source, and the point then stays as it is.
// The strict comparison lets the earlier of two equal segments win: shared areas of 600, 900 and
// 900 give the second. The pointer leads into offsetsByScreenSegments and is valid only while that
// vector is unchanged.
const OffsetByScreenSegment* GrytOffsetPositionByScreenSegment::segmentHolding(const ScreenRect& sourceRect) const {
    const OffsetByScreenSegment* best = nullptr;
    float bestArea = 0;
    for (const OffsetByScreenSegment& segment : offsetsByScreenSegments) {
        if (!segment.screenSegmentRect) continue;
        const ScreenRect shared =
            ScreenRect::Intersection(onScreen(*segment.screenSegmentRect, *grytCanvas), sourceRect);
        if (const float area = shared.Width * shared.Height; area > bestArea) {
            best = &segment;
            bestArea = area;
        }
    }
    return best;
}

void GrytOffsetToAvoidSourceOverlap::Describe(Type<GrytOffsetToAvoidSourceOverlap>& type) {
    type.Base<GrytTouchOffset>().Field("maxAttempts", &GrytOffsetToAvoidSourceOverlap::maxAttempts);
}

void GrytOffsetToAvoidSourceOverlap::OffsetContentScreenPosition(IGrytContent& content, const IGrytSource& source,
                                                                 Vector2& contentScreenPosition) {
    if (!grytCanvas || !applies()) return;
    const ScreenRect sourceRect = source.GetCurrentScreenRect();
    const bool goesRight = sourceRect.Center().x < grytCanvas->PixelRect().width / 2;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        const ScreenRect area = content.GetScreenAreaOccupiedAtRootPosition(contentScreenPosition);
        const ScreenRect overlap = ScreenRect::Intersection(area, sourceRect);
        if (overlap.Width <= 0) return;
        // Shifts by just enough to make the edges touch. For a source from x 100 to 200 and a
        // content from 150 to 350, going right adds 200 - 150 = 50, so the content then starts at
        // 200. The next attempt measures again at the new point.
        contentScreenPosition.x += goesRight ? overlap.Right() - area.Left() : overlap.Left() - area.Right();
    }
}

void GrytOffsetToAvoidSourceOverlap::OnStart() {
    GrytTouchOffset::OnStart();
    // Checked only after the inherited OnStart has searched the parents. Without a canvas the rule
    // leaves the point alone.
    if (!grytCanvas) core::Debug::LogError("No grytCanvas serialized or found in parent on " + Name());
}

}  // namespace kvr::ui
