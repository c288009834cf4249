#pragma once

#include "engine/canvas/canvas_element.h"

namespace kvr::engine {

BOOST_DEFINE_ENUM_CLASS(FitMode, Unconstrained, MinSize, PreferredSize)

/// Gives its rectangle the size that its own label, image or layout group asks for.
class ContentSizeFitter : public CanvasElement {
public:
    static void Describe(Type<ContentSizeFitter>& type);

    void AddTo(Fingerprint& print) const override { print.Add(horizontalFit, verticalFit); }
    LayoutRole Role() const override { return LayoutRole::StepsOnOwnSizes; }
    void ResizeSelf(int axis) override;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

BOOST_DEFINE_ENUM_CLASS(AspectMode, FitInParent, EnvelopeParent, WidthControlsHeight, HeightControlsWidth)

/// Keeps its rectangle in proportion.
class AspectRatioFitter : public CanvasElement {
public:
    static void Describe(Type<AspectRatioFitter>& type);

    void AddTo(Fingerprint& print) const override { print.Add(aspectMode, aspectRatio); }
    LayoutRole Role() const override { return LayoutRole::Steps; }
    void ResizeSelf(int axis) override;

    AspectMode aspectMode = AspectMode::FitInParent;
    /// Width over height.
    float aspectRatio = 1;
};

}  // namespace kvr::engine
