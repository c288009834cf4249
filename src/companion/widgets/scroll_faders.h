#pragma once

#include "engine/canvas/graphics/image.h"

namespace kvr::companion {

/// Fades the image at each end of a horizontal scroll view away as the view nears that end.
class ScrollFaders final : public engine::Component {
public:
    static void Describe(engine::Type<ScrollFaders>& type);

    /// For the scroll view's change event.
    void OnValueChanged(engine::Vector2 position);
    /// Fades both images out within half a second.
    void TransitionOut();

    /// The share of the way over which an image fades.
    float threshold = 0.1F;
    engine::Ref<engine::Image> minImage;
    engine::Ref<engine::Image> maxImage;
    float baseAlpha = 1;

private:
    float alphaAt(float distanceFromEnd) const;
};

}  // namespace kvr::companion
