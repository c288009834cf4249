/*
 * Paints a blurred rounded rectangle squashed onto level ground along the light's direction. One
 * projection matrix serves both the bounds and the painting. One blur value, which rises with the
 * object's height, widens the shape and thins its colour.
 */
#include "engine/drawing/ground_shadow.h"

#include "engine/drawing/painter.h"

namespace kvr::engine {

void GroundShadow::Describe(Type<GroundShadow>& type) {
    type.Base<Drawable>()
        .Field("size", &GroundShadow::size)
        .Field("cornerRadius", &GroundShadow::cornerRadius)
        .Field("softness", &GroundShadow::softness)
        .Field("spread", &GroundShadow::spread)
        .Field("color", &GroundShadow::color)
        .Field("lightDirection", &GroundShadow::lightDirection)
        .Field("groundHeight", &GroundShadow::groundHeight);
}

Placement GroundShadow::Place() const {
    // The projection already ends in world space, so the matrix beside the bounds is the identity.
    return {Matrix4(1), Bounds::FromCenterSize(Vector3(0), {size + currentSoftness(), 0}).Transformed(projection())};
}

void GroundShadow::AddTo(Fingerprint& print) const {
    print.Add(size, cornerRadius, softness, spread, color, lightDirection, groundHeight);
}

void GroundShadow::Draw(Painter& painter) {
    const float blur = currentSoftness();
    // With a size of (1, 1) and a blur of 0.5 this is 1.5, so an alpha of 0.5 drops to about 0.33.
    const float thinning = 1 + blur / std::min(size.x, size.y);
    painter.SetSpace(projection(), Vector2(0));
    painter.FillShape({.shape = RoundedRect{Rect::FromMinMax(-size / 2.0F, size / 2.0F), cornerRadius + blur / 2},
                       .color = color.WithAlpha(color.a / thinning),
                       .softness = blur});
}

Matrix4 GroundShadow::projection() const {
    // Scaled so that y is -1, the slide for each unit of height. A light that does not point down
    // would never reach the ground, so it counts as shining straight down.
    const Vector3 slide = lightDirection.y < 0 ? lightDirection / -lightDirection.y : -Axis::Up;
    Matrix4 flatten(1);
    // With a slide of (0.2, -1, -0.25) and the ground at 1, a point at height 3 moves by 0.4 in x
    // and -0.5 in z and lands at height 1.
    flatten[1] += Vector4(slide, 0);
    flatten[3] -= Vector4(slide * groundHeight, 0);
    return flatten * transform().LocalToWorld();
}

float GroundShadow::currentSoftness() const {
    // The world length of one object unit, which turns the height into the object's own units. The
    // lower limit prevents a division by zero when the scale is zero.
    const float unit = std::max(Magnitude(transform().TransformVector(Axis::Right)), 1e-6F);
    return softness + spread * std::max(0.0F, transform().Position().y - groundHeight) / unit;
}

}  // namespace kvr::engine
