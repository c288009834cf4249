#pragma once

#include <boost/describe/enum.hpp>

#include "core/geometry/screen_rect.h"
#include "engine/drawing/camera.h"

namespace kvr::ui {

/// Places an element beside a rectangle. Each function throws `ArgumentException` for a value that is no `Anchor`.
namespace RectAlignmentAnchor {

/// The side, and then how the element is aligned along it. For `PositionRelative`, a corner is the same as the top or
/// bottom with that edge aligned.
BOOST_DEFINE_ENUM_CLASS(Anchor, TopCenter, TopAlignRightEdges, RightAlignTopEdges, RightCenter, RightAlignBottomEdges,
                        BottomAlignRightEdges, BottomCenter, BottomAlignLeftEdges, LeftAlignBottomEdges, LeftCenter,
                        LeftAlignTopEdges, TopAlignLeftEdges, TopLeftCorner, TopRightCorner, BottomLeftCorner,
                        BottomRightCorner, Middle)

/// Towards the side, and towards the aligned edge.
engine::Vector2 GetPrimaryAlignVector(Anchor anchor);
engine::Vector2 GetSecondaryAlignVector(Anchor anchor);
/// Their sum is the pivot of the placed element.
engine::Vector2 GetPrimaryAlignPivot(Anchor anchor);
engine::Vector2 GetSecondaryAlignPivot(Anchor anchor);

/// The world position, `zDepth` in front of the camera, at which an element lies beside `source` with a gap.
/// The element's bounds are in the space of `parent`, which must stand at the origin.
engine::Vector3 PositionRelative(const core::ScreenRect& source, const engine::Bounds& element,
                                 const engine::Transform& parent, Anchor anchor, float paddingInches,
                                 const engine::Camera& camera, float zDepth);

}  // namespace RectAlignmentAnchor

}  // namespace kvr::ui
