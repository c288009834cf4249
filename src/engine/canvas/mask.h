#pragma once

#include "engine/canvas/canvas_element.h"

namespace kvr::engine {

/// Confines its object's descendants, and the pointer's reach to them, to its rectangle.
/// It is meant to be upright on its canvas; a turned one confines to the box around it.
class Mask : public CanvasElement {
public:
    static void Describe(Type<Mask>& type);

    Rect Area() const { return padding.Shrink(rectTransform().LocalRect()); }

    void AddTo(Fingerprint& print) const override { print.Add(padding, cornerRadius); }
    void Confine(Painter& painter) const override;

    RectOffset padding;
    float cornerRadius = 0;
};

}  // namespace kvr::engine
