#pragma once

#include <boost/describe/enum.hpp>

#include "engine/scene/transform.h"

namespace kvr::engine {

/// With `Expand` the canvas is never smaller than the reference resolution, with `Shrink` never larger.
BOOST_DEFINE_ENUM_CLASS(ScreenMatchMode, Expand, Shrink, MatchWidthOrHeight)

/// Scales the overlay canvas of its object with the screen.
class CanvasScaler : public Component {
public:
    static void Describe(Type<CanvasScaler>& type);

    /// The pixels to a unit on a screen of that size.
    float ScaleFor(Vector2 screenSize) const;

    Vector2 referenceResolution{1920, 1080};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    /// 0 follows the width and 1 the height.
    float matchWidthOrHeight = 0;
};

}  // namespace kvr::engine
