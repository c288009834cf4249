#pragma once

#include "engine/canvas/canvas_element.h"
#include "engine/maths/color.h"

namespace kvr::engine {

class Camera;
class Canvas;

/// Something on a canvas that the pointer can hit. By itself it draws nothing.
class Graphic : public CanvasElement {
public:
    static void Describe(Type<Graphic>& type);

    Ref<Canvas> GetCanvas() const;
    /// Whether the point is within its rectangle and the masks above, and no canvas group lets the pointer through.
    bool IsHitAt(Vector2 screenPoint, const Canvas& canvas, const Ref<Camera>& camera) const;

    /// With what the pointer hits, since a still pointer is tested again only once the scene changes.
    void AddTo(Fingerprint& print) const override { print.Add(color, tint, raycastTarget, raycastPadding); }

    Color color = Color::White;
    /// Multiplies all that it draws. It belongs to the control whose state the graphic shows.
    Color tint = Color::White;
    bool raycastTarget = true;
    /// Negative values make the target larger than the rectangle.
    RectOffset raycastPadding;
};

}  // namespace kvr::engine
