/*
 * Lays a sprite out as one flat rectangle around the object's origin, which both the bounds and
 * the drawing use.
 */
#include "engine/drawing/sprite_renderer.h"

#include "engine/drawing/painter.h"

namespace kvr::engine {

void SpriteRenderer::Describe(Type<SpriteRenderer>& type) {
    type.Base<Drawable>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size);
}

Placement SpriteRenderer::Place() const {
    return {transform().LocalToWorld(), Bounds::FromMinMax({area().Min(), 0}, {area().Max(), 0})};
}

void SpriteRenderer::Draw(Painter& painter) {
    const Rect rect = area();
    // Must come before the sprite is dereferenced, since area() returns a default rectangle when
    // there is none.
    if (rect.IsEmpty()) return;
    painter.Fill(rect, painter.RegionOf(*sprite, rect.Size()), {.shape = RoundedRect{rect}, .color = color});
}

Rect SpriteRenderer::area() const {
    if (!sprite) return {};
    const Vector2 shown = size == Vector2(0) ? sprite->Size() / sprite->pixelsPerUnit : size;
    // A shown size of 2 by 1 with the pivot at (0.5, 0) spans x from -1 to 1 and y from 0 to 1.
    return Rect::FromMinMax(-shown * sprite->pivot, shown * (1.0F - sprite->pivot));
}

}  // namespace kvr::engine
