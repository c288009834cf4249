/*
 * Reports the sizes set on this element for one axis, as minimum, preferred and flexible. They are
 * passed on unchanged, -1 included, so whoever combines them must take that as not set rather than
 * as a length.
 */
#include "engine/canvas/layout/layout_element.h"

namespace kvr::engine {

void LayoutElement::Describe(Type<LayoutElement>& type) {
    type.Base<CanvasElement>()
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

LayoutSizes LayoutElement::Sizes(int axis) const {
    if (axis == 0) return {minWidth, preferredWidth, flexibleWidth};
    return {minHeight, preferredHeight, flexibleHeight};
}

}  // namespace kvr::engine
