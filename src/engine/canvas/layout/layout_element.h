#pragma once

#include "engine/canvas/canvas_element.h"

namespace kvr::engine {

/// Overrides the sizes that its object asks of a layout group or a size fitter; -1 leaves one as it is.
class LayoutElement : public CanvasElement {
public:
    static void Describe(Type<LayoutElement>& type);

    void AddTo(Fingerprint& print) const override { print.Add(ignoreLayout, Sizes(0), Sizes(1)); }
    LayoutSizes Sizes(int axis) const override;
    int LayoutPriority() const override { return 2; }
    bool IgnoresLayout() const override { return ignoreLayout; }

    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

}  // namespace kvr::engine
