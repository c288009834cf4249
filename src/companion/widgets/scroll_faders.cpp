/*
 * Drives the opacity of two images, either straight from the scroll position or through routines
 * that fade both to nothing.
 */
#include "companion/widgets/scroll_faders.h"

#include "engine/time/time.h"

namespace kvr::companion {

using namespace engine;

namespace {

Routine fadeOut(Ref<Image> image) {
    constexpr float seconds = 0.5F;
    const float start = image->color.a;
    for (float elapsed = 0; image; elapsed += Time::Delta()) {
        image->color.a = start * (1 - glm::smoothstep(0.0F, seconds, elapsed));
        // The test follows the write, so the last step has already set alpha to 0.
        if (elapsed >= seconds) break;
        co_yield NextFrame;
    }
}

}  // namespace

void ScrollFaders::Describe(Type<ScrollFaders>& type) {
    type.Base<Component>()
        .Field("threshold", &ScrollFaders::threshold)
        .Field("minImage", &ScrollFaders::minImage)
        .Field("maxImage", &ScrollFaders::maxImage)
        .Field("baseAlpha", &ScrollFaders::baseAlpha)
        .Operation("OnValueChanged", &ScrollFaders::OnValueChanged)
        .Operation("TransitionOut", &ScrollFaders::TransitionOut);
}

void ScrollFaders::OnValueChanged(Vector2 position) {
    minImage->color.a = alphaAt(position.x);
    maxImage->color.a = alphaAt(1 - position.x);
}

void ScrollFaders::TransitionOut() {
    StartRoutine(fadeOut(minImage));
    StartRoutine(fadeOut(maxImage));
}

float ScrollFaders::alphaAt(float distanceFromEnd) const {
    // With a threshold of 0.1 and a baseAlpha of 1, a distance of 0.05 gives 0.5, and 0.1 or more
    // gives 1. A threshold of zero or less avoids the division and keeps baseAlpha throughout.
    return threshold > 0 ? Clamp01(distanceFromEnd / threshold) * baseAlpha : baseAlpha;
}

}  // namespace kvr::companion
