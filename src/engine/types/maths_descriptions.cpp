/*
 * Describes the maths types by free functions, so that the generic readers, writers and copiers
 * can handle them. The order of the fields matters, because a value may also be given as a list
 * that is matched to them by position.
 */
#include "engine/base/exceptions.h"
#include "engine/maths/bounds.h"
#include "engine/maths/color.h"
#include "engine/maths/curve.h"
#include "engine/maths/rect.h"
#include "engine/types/type.h"

namespace kvr::engine {
namespace {

Color parseColor(std::string_view text) {
    if (const std::optional<Color> color = ParseHexColor(text)) return *color;
    throw FormatException("\"" + std::string(text) + "\" is not a colour such as \"#rrggbb\" or \"#rrggbbaa\".");
}

}  // namespace

void Describe(Type<Color>& type) {
    // No print function is given, so a colour can be read from a text such as "#ff0000" but is
    // written as a map of r, g, b and a.
    type.AsText(parseColor).Field("r", &Color::r).Field("g", &Color::g).Field("b", &Color::b).Field("a", &Color::a);
}

void Describe(Type<Rect>& type) {
    type.Field("x", &Rect::x).Field("y", &Rect::y).Field("width", &Rect::width).Field("height", &Rect::height);
}

void Describe(Type<RectOffset>& type) {
    // As a list, [1, 2, 3, 4] means left 1, bottom 2, right 3 and top 4.
    type.Field("left", &RectOffset::left)
        .Field("bottom", &RectOffset::bottom)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top);
}

void Describe(Type<Bounds>& type) {
    type.Field("center", &Bounds::center).Field("extents", &Bounds::extents);
}

void Describe(Type<Keyframe>& type) {
    type.Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
}

void Describe(Type<AnimationCurve>& type) {
    type.Field("keys", &AnimationCurve::keys);
}

}  // namespace kvr::engine
