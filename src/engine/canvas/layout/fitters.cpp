/*
 * Resizes an element's own rectangle during layout. `ContentSizeFitter` changes one axis per call,
 * to a size its object asks for, while `AspectRatioFitter` sets both at once from its width, its
 * height or its parent.
 */
#include "engine/canvas/layout/fitters.h"

namespace kvr::engine {
namespace {

/// Leaves a rectangle alone that has the size but for rounding, or layout would never come to rest.
void resize(RectTransform& rect, Vector2 size) {
    if (Distance(rect.LocalRect().Size(), size) > 1e-3F) rect.SetSize(size);
}

}  // namespace

void ContentSizeFitter::Describe(Type<ContentSizeFitter>& type) {
    type.Base<CanvasElement>()
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::ResizeSelf(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    const LayoutSizes sizes = LayoutSizesOf(rectTransform(), axis);
    // The other axis keeps its present length.
    Vector2 size = rectTransform().LocalRect().Size();
    size[axis] = mode == FitMode::MinSize ? sizes.min : sizes.preferred;
    resize(rectTransform(), size);
}

void AspectRatioFitter::Describe(Type<AspectRatioFitter>& type) {
    type.Base<CanvasElement>()
        .Field("aspectMode", &AspectRatioFitter::aspectMode)
        .Field("aspectRatio", &AspectRatioFitter::aspectRatio);
}

void AspectRatioFitter::ResizeSelf(int /*axis*/) {
    RectTransform& rect = rectTransform();
    // A rectangle of height 1 in the wanted proportion, to be scaled below. The clamp keeps the
    // divisions by its width away from zero.
    const Vector2 shape{Clamp(aspectRatio, 1e-3F, 1e3F), 1};
    if (aspectMode == AspectMode::WidthControlsHeight) return resize(rect, shape * rect.LocalRect().width / shape.x);
    if (aspectMode == AspectMode::HeightControlsWidth) return resize(rect, shape * rect.LocalRect().height);

    const RectTransform* parent = rect.Parent() ? rect.Parent()->AsRect() : nullptr;
    if (!parent) return;
    // The scale at which each side would match the parent's. With ratio 2 in a parent of 400 by
    // 300 these are 200 and 300: the smaller fits 400 by 200 inside, the larger covers it with 600
    // by 300.
    const Vector2 ratio = parent->LocalRect().Size() / shape;
    resize(rect,
           shape * (aspectMode == AspectMode::FitInParent ? std::min(ratio.x, ratio.y) : std::max(ratio.x, ratio.y)));
}

}  // namespace kvr::engine
