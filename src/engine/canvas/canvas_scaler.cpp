/*
 * Reduces the screen's width and height ratios to the reference resolution to a single scale.
 */
#include "engine/canvas/canvas_scaler.h"

#include <cmath>

namespace kvr::engine {

void CanvasScaler::Describe(Type<CanvasScaler>& type) {
    type.Base<Component>()
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ScaleFor(Vector2 screenSize) const {
    // Raising both sizes to at least 1 keeps the ratios above zero for the division below.
    const Vector2 ratio = glm::max(screenSize, Vector2(1)) / glm::max(referenceResolution, Vector2(1));
    if (screenMatchMode == ScreenMatchMode::Expand) return std::min(ratio.x, ratio.y);
    if (screenMatchMode == ScreenMatchMode::Shrink) return std::max(ratio.x, ratio.y);
    // Blends by powers, not linearly: ratios 2 and 0.5 at 0.5 give 2 * sqrt(0.25) = 1.
    return ratio.x * std::pow(ratio.y / ratio.x, Clamp01(matchWidthOrHeight));
}

}  // namespace kvr::engine
