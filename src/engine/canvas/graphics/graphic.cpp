/*
 * Tests whether a screen point hits a graphic: first its padded rectangle, then which way it
 * faces, then the canvas groups, then the masks above, and the first refusal ends the test. The
 * same camera maps the point into the rectangle and into each mask. Without a camera only an
 * overlay canvas can be hit.
 */
#include "engine/canvas/graphics/graphic.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/mask.h"

namespace kvr::engine {
namespace {

bool isWithin(const Rect& area, const RectTransform& rect, Vector2 screenPoint, const Ref<Camera>& camera) {
    const std::optional<Vector2> local = ScreenPointToLocalPoint(rect, screenPoint, camera);
    return local && area.Contains(*local);
}

// Climbs by recursion. The canvas is looked at before the parent's mask, so one that overrides
// sorting on the graphic's own object already frees it from the masks above.
bool passesMasksAbove(const Transform& transform, Vector2 screenPoint, const Ref<Camera>& camera) {
    const Ref<Canvas> canvas = transform.GetComponent<Canvas>();
    const Ref<Transform> parent = transform.Parent();
    if (!parent || (canvas && canvas->overrideSorting)) return true;
    const Ref<Mask> mask = parent->AsRect() ? parent->GetComponent<Mask>() : nullptr;
    if (mask && mask->Enabled() && !isWithin(mask->Area(), *parent->AsRect(), screenPoint, camera)) return false;
    return passesMasksAbove(*parent, screenPoint, camera);
}

}  // namespace

void Graphic::Describe(Type<Graphic>& type) {
    type.Base<CanvasElement>()
        .Field("color", &Graphic::color)
        .Field("tint", &Graphic::tint)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("raycastPadding", &Graphic::raycastPadding);
}

Ref<Canvas> Graphic::GetCanvas() const {
    return Canvas::Of(transform());
}

bool Graphic::IsHitAt(Vector2 screenPoint, const Canvas& canvas, const Ref<Camera>& camera) const {
    if (!camera && !canvas.IsOverlay()) return false;
    const RectTransform& rect = rectTransform();
    if (!isWithin(raycastPadding.Shrink(rect.LocalRect()), rect, screenPoint, camera)) return false;
    // With the eye at z = 0 and the rectangle at z = 5, a forward axis of +z gives 5, the front,
    // and one of -z gives -5, the back.
    const bool turnsItsBack = camera && Dot(rect.TransformVector(Axis::Forward), rect.Position() - camera->Eye()) < 0;
    if (turnsItsBack && !canvas.showsBackFaces) return false;
    return CanvasGroup::AllowRaycasts(rect) && passesMasksAbove(rect, screenPoint, camera);
}

}  // namespace kvr::engine
