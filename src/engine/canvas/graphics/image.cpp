/*
 * Paints a sprite or plain panel in layers, the shadow first and then the picture, and reports its
 * look and its preferred size to the canvas. `Paint` settles the rectangle and the shared tint,
 * `brushFor` turns them into one brush, and `paintSliced` or `paintWhole` lays the texture under
 * it. The brush is shaped for the whole rectangle even when only a part of it is filled.
 */
#include "engine/canvas/graphics/image.h"

#include <cmath>

#include "engine/drawing/painter.h"

namespace kvr::engine {
namespace {

/// The outline of the part of a rectangle that a fill uncovers, as a fan around its first point.
std::vector<Vector2> uncoveredPart(const Rect& rect, FillMethod method, float amount) {
    // At an amount of 0.25 a width of 100 hides 75, so `LeftToRight` brings the right side from
    // 100 to 25. `BottomToTop` lowers the upper side, since y grows upwards here.
    Vector2 min = rect.Min();
    Vector2 max = rect.Max();
    const Vector2 hidden = rect.Size() * (1 - amount);
    switch (method) {
        case FillMethod::LeftToRight:
            max.x -= hidden.x;
            break;
        case FillMethod::RightToLeft:
            min.x += hidden.x;
            break;
        case FillMethod::BottomToTop:
            max.y -= hidden.y;
            break;
        // Only `TopToBottom` comes here, as `paintWhole` sends the radial methods to
        // `uncoveredSector`.
        default:
            min.y += hidden.y;
            break;
    }
    return {min, {min.x, max.y}, max, {max.x, min.y}};
}

// `turns` is a signed share of a full turn from the top, clockwise when positive.
std::vector<Vector2> uncoveredSector(const Rect& rect, float turns) {
    // Dividing by the larger component puts the point on a square's edge, which is then stretched
    // to the rectangle. A share of 0.125 thus meets the corner exactly, whatever the proportions.
    const auto onRim = [&](float share) {
        const Vector2 way{std::sin(share * 360 * Deg2Rad), std::cos(share * 360 * Deg2Rad)};
        return rect.Center() + way / std::max(std::abs(way.x), std::abs(way.y)) * rect.Size() / 2.0F;
    };
    std::vector<Vector2> points{rect.Center(), onRim(0)};
    // Each corner that the sweep has passed becomes a point, or the fan would cut straight across
    // it. For 0.5 these are 0.125 and 0.375, between the top and the bottom; a negative sweep
    // mirrors them.
    for (const float corner : {0.125F, 0.375F, 0.625F, 0.875F}) {
        if (corner < std::abs(turns)) points.push_back(onRim(corner * Sign(turns)));
    }
    points.push_back(onRim(turns));
    return points;
}

}  // namespace

void Image::Describe(Type<Image>& type) {
    type.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("fit", &Image::fit)
        .Field("slices", &Image::slices)
        .Field("resolution", &Image::resolution)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillMethod", &Image::fillMethod)
        .Field("material", &Image::material)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("softness", &Image::softness)
        .Field("borderWidth", &Image::borderWidth)
        .Field("borderColor", &Image::borderColor)
        .Field("gradientColor", &Image::gradientColor)
        .Field("gradientAngle", &Image::gradientAngle)
        .Field("shadowColor", &Image::shadowColor)
        .Field("shadowOffset", &Image::shadowOffset)
        .Field("shadowBlur", &Image::shadowBlur);
}

void Image::SetNativeSize() {
    if (sprite) rectTransform().SetSize(sprite->Size());
}

Ref<Material> Image::MaterialForRendering() {
    // The new material is kept, so later calls return the same one and changes made to it show in
    // `Paint`.
    if (!material) material = Asset::Create<Material>();
    return material;
}

void Image::AddTo(Fingerprint& print) const {
    Graphic::AddTo(print);
    print.Add(sprite, fit, slices, resolution, fillAmount, fillMethod, cornerRadius, softness, borderWidth,
              borderColor);
    // A missing gradient counts as one that ends in `color`, which looks the same.
    print.Add(gradientColor.value_or(color), gradientAngle, shadowColor, shadowOffset, shadowBlur);
    if (material) material->AddTo(print);
}

// A sliced image asks for no size, as its middle stretches. This reads just the fields that
// `AddLayoutTo` prints; another one read here must be printed there too, or layout would miss its
// changes.
LayoutSizes Image::Sizes(int axis) const {
    return sprite && fit != ImageFit::Sliced ? LayoutSizes{.preferred = sprite->Size()[axis]} : LayoutSizes();
}

void Image::Paint(Painter& painter) {
    const Rect shown = shownRect();
    // `color` stays out of this product because the border and the gradient's end have colours of
    // their own, which take the tint but not `color`.
    const Color overall = material ? tint * material->Tint() : tint;
    if (shown.IsEmpty() || fillAmount <= 0 || overall.a <= 0) return;
    const Rect rect = painter.Snap(shown);
    // The shadow comes before the visibility test below, since its offset can bring it into view
    // while the image is outside. It fades with the alpha of `color`, so a clear fill casts none.
    if (shadowColor.a > 0) paintShadow(painter, rect, overall.a * color.a);

    const bool hasInk = color.a > 0 || gradientColor || borderWidth > 0;
    if (!hasInk || !painter.MayShow(rect.Expanded(softness))) return;
    if (sprite && fit == ImageFit::Sliced) {
        paintSliced(painter, rect, brushFor(rect, overall));
    } else {
        paintWhole(painter, rect, brushFor(rect, overall));
    }
}

Rect Image::shownRect() const {
    const Rect& rect = rectTransform().LocalRect();
    if (!sprite || fit != ImageFit::Contain) return rect;
    // A 50 by 50 sprite in a 200 by 100 rectangle has ratios 4 and 2; the smaller gives a centred
    // 100 by 100.
    const Vector2 ratio = rect.Size() / sprite->Size();
    const Vector2 half = sprite->Size() * std::min(ratio.x, ratio.y) / 2.0F;
    return Rect::FromMinMax(rect.Center() - half, rect.Center() + half);
}

Brush Image::brushFor(const Rect& rect, const Color& overall) const {
    Brush brush{.shape = RoundedRect{rect, cornerRadius},
                .color = color * overall,
                .softness = softness,
                .borderWidth = borderWidth,
                .borderColor = borderColor * overall};
    if (gradientColor) {
        const Vector2 way{std::sin(gradientAngle * Deg2Rad), -std::cos(gradientAngle * Deg2Rad)};
        brush.endColor = *gradientColor * overall;
        // The divisor is the rectangle's extent along the direction, so the gradient advances by
        // exactly 1 across it. For 200 by 100 at 90 degrees that is 1/200 per unit of x.
        brush.gradient = way / Dot(glm::abs(way), rect.Size());
    }
    return brush;
}

void Image::paintShadow(Painter& painter, const Rect& rect, float alpha) const {
    const Rect area = Rect::FromMinMax(rect.Min() + shadowOffset, rect.Max() + shadowOffset);
    if (!painter.MayShow(area.Expanded(shadowBlur))) return;
    painter.FillShape({.shape = RoundedRect{area, cornerRadius + shadowBlur / 2},
                       .color = shadowColor.WithAlpha(shadowColor.a * alpha),
                       .softness = 2 * shadowBlur});
}

void Image::paintWhole(Painter& painter, const Rect& rect, const Brush& brush) const {
    TextureRegion region = painter.textures.White();
    if (sprite && fit == ImageFit::Cover) {
        // Only the middle of the sprite shows, and only so much of vector art is drawn.
        const Vector2 ratio = rect.Size() / sprite->Size();
        // For a 50 by 50 sprite in a 200 by 100 rectangle the ratio (4, 2) becomes (1, 0.5), so
        // `part` takes the full width and the heights from 0.25 to 0.75.
        const Vector2 half = ratio / std::max(ratio.x, ratio.y) / 2.0F;
        const Rect part = Rect::FromMinMax(0.5F - half, 0.5F + half);
        region = painter.RegionOf(*sprite, rect.Size() * resolution, part);
    } else if (sprite) {
        region = painter.RegionOf(*sprite, rect.Size() * resolution);
    }
    if (fillAmount >= 1) return painter.Fill(rect, region, brush);
    if (fillMethod == FillMethod::Clockwise || fillMethod == FillMethod::Anticlockwise) {
        const float turns = fillMethod == FillMethod::Clockwise ? fillAmount : -fillAmount;
        return painter.FillFan(uncoveredSector(rect, turns), rect, region, brush);
    }
    painter.FillFan(uncoveredPart(rect, fillMethod, fillAmount), rect, region, brush);
}

void Image::paintSliced(Painter& painter, const Rect& rect, const Brush& brush) const {
    const RectOffset& edges = slices == RectOffset() ? sprite->border : slices;
    const Vector2 size = sprite->Size();
    // The lower bound keeps edges of zero from dividing by zero; the large result is then capped
    // at 1. Edges of 20 on both sides in a width of 20 give 0.5, so each takes 10 and they meet
    // without overlapping.
    const Vector2 room = rect.Size() / glm::max(edges.Total(), Vector2(1e-3F));
    const float shrink = std::min({1.0F, room.x, room.y});
    const std::array xs{rect.x, rect.x + edges.left * shrink, rect.XMax() - edges.right * shrink, rect.XMax()};
    // Runs from the top down, in step with `vs`, so row 0 is the top. The texture cuts ignore
    // `shrink`, because squeezed edges still show their whole part of the sprite.
    const std::array ys{rect.YMax(), rect.YMax() - edges.top * shrink, rect.y + edges.bottom * shrink, rect.y};
    const std::array us{0.0F, edges.left / size.x, 1 - edges.right / size.x, 1.0F};
    const std::array vs{0.0F, edges.top / size.y, 1 - edges.bottom / size.y, 1.0F};
    const TextureRegion region = painter.RegionOf(*sprite, size * shrink * resolution);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // All nine cells share one brush made for the whole rectangle, so round corners,
            // border and gradient run across them instead of starting again in each.
            painter.Fill(Rect::FromMinMax({xs[column], ys[row + 1]}, {xs[column + 1], ys[row]}),
                         region.Part(Rect::FromMinMax({us[column], vs[row]}, {us[column + 1], vs[row + 1]})), brush);
        }
    }
}

}  // namespace kvr::engine
