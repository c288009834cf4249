/*
 * Finds the world position that sets an element beside a source rectangle on the screen, or over
 * its middle. A table gives each anchor two direction vectors and two pivots, and the getters read
 * it through alignmentOf. PositionRelative works in pixels: it starts at the source's centre,
 * steps outward along the primary vector, slides along the secondary one, and turns the result
 * into a world point at the given depth.
 */
#include "ui/geometry/rect_alignment_anchor.h"

#include <array>

#include "core/platform/screen_resolution.h"
#include "core/text/format.h"
#include "engine/device/screen.h"
#include "engine/scene/transform.h"
#include "ui/geometry/camera_util.h"

namespace kvr::ui::RectAlignmentAnchor {

using namespace engine;

namespace {

// The vectors hold factors of -1, 0 or 1 for each axis, which PositionRelative multiplies by
// distances. The pivots play no part there.
struct Alignment {
    Vector2 primaryVector;
    Vector2 secondaryVector;
    Vector2 primaryPivot;
    Vector2 secondaryPivot;
};

// The anchor's numeric value is the index, so the rows must stay in the order of the enum. The
// four corner rows have the same vectors as the matching edge rows, such as TopLeftCorner and
// TopAlignLeftEdges, and differ only in their pivots.
const std::array<Alignment, 17> alignments{{
    {{0, 1}, {0, 0}, {0, 0}, {0.5F, 0}},     // TopCenter
    {{0, 1}, {1, 0}, {0, 0}, {1, 0}},        // TopAlignRightEdges
    {{1, 0}, {0, 1}, {0, 0}, {0, 1}},        // RightAlignTopEdges
    {{1, 0}, {0, 0}, {0, 0}, {0, 0.5F}},     // RightCenter
    {{1, 0}, {0, -1}, {0, 0}, {0, 0}},       // RightAlignBottomEdges
    {{0, -1}, {1, 0}, {0, 1}, {1, 0}},       // BottomAlignRightEdges
    {{0, -1}, {0, 0}, {0, 1}, {0.5F, 0}},    // BottomCenter
    {{0, -1}, {-1, 0}, {0, 1}, {0, 0}},      // BottomAlignLeftEdges
    {{-1, 0}, {0, -1}, {1, 0}, {0, 0}},      // LeftAlignBottomEdges
    {{-1, 0}, {0, 0}, {1, 0}, {0, 0.5F}},    // LeftCenter
    {{-1, 0}, {0, 1}, {1, 0}, {0, 1}},       // LeftAlignTopEdges
    {{0, 1}, {-1, 0}, {0, 0}, {0, 0}},       // TopAlignLeftEdges
    {{0, 1}, {-1, 0}, {1, 0}, {0, 0}},       // TopLeftCorner
    {{0, 1}, {1, 0}, {-1, 0}, {1, 0}},       // TopRightCorner
    {{0, -1}, {-1, 0}, {1, 0}, {0, 1}},      // BottomLeftCorner
    {{0, -1}, {1, 0}, {0, 0}, {0, 1}},       // BottomRightCorner
    {{0, 0}, {0, 0}, {0.5F, 0.5F}, {0, 0}},  // Middle
}};

const Alignment& alignmentOf(Anchor anchor) {
    const auto index = static_cast<std::size_t>(anchor);
    // A negative value turns into a huge index in the cast, so this one test catches it too.
    if (index >= alignments.size())
        throw ArgumentException(core::Format("Unexpected value: {0}", static_cast<int>(anchor)));
    return alignments[index];
}

}  // namespace

Vector2 GetPrimaryAlignVector(Anchor anchor) {
    return alignmentOf(anchor).primaryVector;
}

Vector2 GetSecondaryAlignVector(Anchor anchor) {
    return alignmentOf(anchor).secondaryVector;
}

Vector2 GetPrimaryAlignPivot(Anchor anchor) {
    return alignmentOf(anchor).primaryPivot;
}

Vector2 GetSecondaryAlignPivot(Anchor anchor) {
    return alignmentOf(anchor).secondaryPivot;
}

Vector3 PositionRelative(const core::ScreenRect& source, const Bounds& element, const Transform& parent, Anchor anchor,
                         float paddingInches, const Camera& camera, float zDepth) {
    // A screen 1000 pixels high that shows 10 world units at this depth gives 100 pixels per unit.
    const float pixelsPerUnit = static_cast<float>(Screen::Height()) / CameraUtil::CameraSizeAtDepth(camera, zDepth).y;
    const auto inPixels = [&](Vector2 local) { return Vector2(parent.TransformPoint({local * pixelsPerUnit, 0})); };
    const Vector2 size = inPixels(element.Size());
    const float padding = core::ScreenResolution::DPI() * paddingInches;

    // With heights of 100 and 40 and a padding of 10, the centres end up 10 + 70 = 80 apart, which
    // leaves just the padding between the facing edges.
    const Vector2 aside = GetPrimaryAlignVector(anchor) * (padding + (source.Size() + size) / 2.0F);
    // With widths of 100 and 40 and a factor of 1, the element moves 30 to the right, so both
    // right edges lie 50 from the source's centre. A factor of 0 keeps it centred.
    const Vector2 along = GetSecondaryAlignVector(anchor) * (source.Size() - size) / 2.0F;
    return camera.ScreenToWorldPoint({source.Center() + aside + along - inPixels(element.center), zDepth});
}

}  // namespace kvr::ui::RectAlignmentAnchor
