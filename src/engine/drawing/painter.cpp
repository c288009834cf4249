/*
 * Turns rectangles and triangle fans into vertices of a shared draw list, with shape, border and
 * mask carried as vertex attributes rather than cut into the geometry. `BeginSheet` comes first
 * for each drawable; `SetSpace` then derives the matrices and the pixel density that snapping,
 * culling, sprite lookup and edge widening read. `Fill` widens its rectangle for the fading edge
 * and hands it to `FillFan`, which applies the current alpha and mask to what it emits, so a state
 * change affects later fills only.
 */
#include "engine/drawing/painter.h"

#include <array>
#include <cmath>

#include "engine/drawing/camera.h"
#include "engine/drawing/pictures/sprite.h"

namespace kvr::engine {
namespace {

// Pixel 0 lands on -1 and pixel `size` on 1: in a viewport 1920 wide, x = 960 gives -1 + 960 * 2 /
// 1920 = 0. Depth is flattened to 0.
Matrix4 pixelsToClip(Vector2 size) {
    return TRS({-1, -1, 0}, {}, {2.0F / size, 0});
}

// The result is the upright box around the mapped corners, so a rotated area yields a larger
// rectangle than itself.
Rect mapRect(const Matrix4& matrix, const Rect& area) {
    const Bounds box = Bounds{{area.Center(), 0}, {area.Size() / 2.0F, 0}}.Transformed(matrix);
    return Rect::FromMinMax(box.Min(), box.Max());
}

// A radius above half the shorter side is cut to it: 50 on a 100 x 20 rectangle becomes 10.
float fittingRadius(const RoundedRect& shape) {
    return Clamp(shape.radius, 0.0F, std::min(shape.rect.width, shape.rect.height) / 2);
}

Color32 faded(const Color& color, float alpha) {
    return ToColor32(color.WithAlpha(color.a * alpha));
}

/// What all vertices of one area have in common.
Vertex sharedAttributes(const Brush& brush, const Painter::State& state) {
    Vertex vertex{.color = faded(brush.color, state.alpha)};
    if (brush.shape) {
        vertex.extents = {brush.shape->rect.Size() / 2.0F, Vector2(Vertex::Unbounded)};
        vertex.style = {fittingRadius(*brush.shape), brush.softness, brush.borderWidth, 0};
        if (brush.borderWidth > 0) vertex.borderColor = faded(brush.borderColor, state.alpha);
    }
    if (state.mask) {
        // Replaces the unbounded half size of the mask and keeps the shape's half size in the
        // first two components.
        vertex.extents = {Vector2(vertex.extents), state.mask->rect.Size() / 2.0F};
        vertex.style.w = fittingRadius(*state.mask);
    }
    return vertex;
}

}  // namespace

Painter::Painter(DrawList& list, TextureCache& textures, const Camera* camera, Vector2 viewportSize)
    : list(list),
      textures(textures),
      camera(camera),
      viewportSize(viewportSize),
      worldToClip(camera ? camera->WorldToClip() : pixelsToClip(viewportSize)) {}

void Painter::BeginSheet(const Matrix4& toWorld) {
    state = {};
    sheetToWorld = toWorld;
    // Must be set before `SetSpace`, which multiplies by it to get `localToSheet`.
    worldToSheet = Inverse(toWorld);
    SetSpace(toWorld, Vector2(0));
}

void Painter::SetSpace(const Matrix4& toWorld, Vector2 focus) {
    localToWorld = toWorld;
    localToSheet = worldToSheet * toWorld;
    localToClip = worldToClip * toWorld;
    const Vector4 center = localToClip * Vector4(focus, 0, 1);
    for (int axis = 0; axis < 2; ++axis) {
        // The derivative of x / w along one local axis, since a perspective view makes pixels per
        // unit vary from point to point. Without a camera w stays 1, and a space scaled by 2 gives
        // 2 pixels per unit.
        const Vector2 step = (Vector2(localToClip[axis]) - Vector2(center) / center.w * localToClip[axis].w) / center.w;
        const float pixels = Magnitude(step * viewportSize / 2.0F);
        // A zero, infinite or NaN density would spoil the divisions by it elsewhere, so a tiny
        // positive one stands in.
        pixelsPerUnit[axis] = std::isnormal(pixels) ? pixels : 1e-6F;
    }
}

// The mask is kept in sheet space, so it stays valid when `SetSpace` moves on to another space.
void Painter::NarrowMask(const RoundedRect& area) {
    const Rect rect = onSheet(area.rect);
    const float radius = area.radius * Magnitude(Vector2(localToSheet[0]));
    state.mask = RoundedRect{state.mask ? state.mask->rect.Intersection(rect) : rect, radius};
}

bool Painter::IsPixelAligned() const {
    const float scale = sheetToWorld[0].x;
    const Vector4 axes{Vector2(localToWorld[0]), Vector2(localToWorld[1])};
    return !camera && scale > 0 && Distance(axes, Vector4(scale, 0, 0, scale)) < 1e-4F;
}

Vector2 Painter::ToPixels(Vector2 point) const {
    return Vector2(localToWorld[3]) + point * pixelsPerUnit;
}

Rect Painter::Snap(const Rect& area) const {
    if (!IsPixelAligned()) return area;
    // The size is rounded by itself, so that it stays the same while the rectangle slides.
    const Vector2 corner = ToPixels(area.Min());
    // Moves the corner to the nearest whole pixel: 10.3 becomes floor(10.8) = 10, a shift of -0.3
    // pixels, converted back to local units.
    const Vector2 min = area.Min() + (glm::floor(corner + 0.5F) - corner) / pixelsPerUnit;
    // The 0.01 absorbs rounding noise: 20.005 pixels stay 20, while 20.3 become 21. Nothing
    // shrinks below one pixel.
    const Vector2 size = glm::max(glm::ceil(area.Size() * pixelsPerUnit - 0.01F), Vector2(1)) / pixelsPerUnit;
    return Rect::FromMinMax(min, min + size);
}

bool Painter::SeesFront() const {
    // True when the local z axis points away from the eye; a plane seen exactly edge-on counts as
    // front.
    return !camera || Dot(Vector3(localToWorld[2]), Vector3(localToWorld[3]) - camera->Eye()) >= 0;
}

// A cautious test: the mask's rounded corners are ignored, and with a camera the viewport is not
// checked, so true does not promise visible pixels.
bool Painter::MayShow(const Rect& area) const {
    if (state.alpha <= 0 || area.IsEmpty()) return false;
    if (state.mask && !state.mask->rect.Overlaps(onSheet(area))) return false;
    return camera || mapRect(localToClip, area).Overlaps({-1, -1, 2, 2});
}

TextureRegion Painter::RegionOf(const Sprite& sprite, Vector2 shownSize) {
    if (!sprite.texture) return textures.White();
    const Vector2 scale = shownSize * pixelsPerUnit / sprite.Size();
    // The larger scale decides, so that neither axis gets too few pixels when the sprite is
    // stretched unevenly.
    return textures.Find(*sprite.texture, std::max(scale.x, scale.y)).Part(sprite.Share());
}

TextureRegion Painter::RegionOf(const Sprite& sprite, Vector2 shownSize, const Rect& part) {
    if (!sprite.texture) return textures.White();
    // Dividing by the part's size gives the scale of the whole sprite: a quarter of its width
    // shown 100 units wide means 400 for all of it.
    const Vector2 scale = shownSize / part.Size() * pixelsPerUnit / sprite.Size();
    const Rect share = sprite.Share();
    const Rect shown =
        Rect::FromMinMax(share.Min() + part.Min() * share.Size(), share.Min() + part.Max() * share.Size());
    return textures.FindPart(*sprite.texture, std::max(scale.x, scale.y), shown);
}

void Painter::Fill(const Rect& area, const TextureRegion& region, const Brush& brush) {
    const Rect quad = withSmoothEdge(area, brush);
    const std::array corners{quad.Min(), Vector2(quad.x, quad.YMax()), quad.Max(), Vector2(quad.XMax(), quad.y)};
    // Passes the original area beside the widened corners, so the texture keeps its scale and the
    // extra edge does not stretch it.
    FillFan(corners, area, region, brush);
}

void Painter::FillFan(std::span<const Vector2> points, const Rect& area, const TextureRegion& region,
                      const Brush& brush) {
    if (area.IsEmpty()) return;
    // Read before any vertex is added, so the fan's indices 0, 1, 2... count from its own first
    // vertex.
    const auto base = static_cast<std::uint32_t>(list.Vertices().size());
    Vertex vertex = sharedAttributes(brush, state);
    for (const Vector2& point : points) {
        vertex.position = localToClip[0] * point.x + localToClip[1] * point.y + localToClip[3];
        // Scaled by w so that the shift is the same depth after the perspective division, near or
        // far.
        vertex.position.z -= DepthBias * vertex.position.w;
        // v is flipped, because local y runs upwards: the area's upper left corner gets the
        // region's minimum uv.
        vertex.uv = region.uv.Min() + Vector2(point.x - area.x, area.YMax() - point.y) / area.Size() * region.uv.Size();
        const Vector2 inShape = brush.shape ? point - brush.shape->rect.Center() : Vector2(0);
        const Vector2 inMask =
            state.mask ? Vector2(MultiplyPoint(localToSheet, {point, 0})) - state.mask->rect.Center() : Vector2(0);
        vertex.offsets = {inShape, inMask};
        if (brush.gradient != Vector2(0)) {
            // The shape's centre lies halfway: with a gradient of 1/200 along x, a shape 200 wide
            // runs from share 0 at its left side to 1 at its right.
            vertex.color = faded(Lerp(brush.color, brush.endColor, 0.5F + Dot(inShape, brush.gradient)), state.alpha);
        }
        list.AddVertex(vertex);
    }
    const DrawState drawState{region.texture, camera ? DepthMode::Test : DepthMode::Ignore};
    // Text and icons need no shape, but they draw with the program that the panels around them need anyway: a
    // screen without meshes then never makes the driver link and compile the plain one, which costs it memory.
    for (std::uint32_t i = 2; i < points.size(); ++i) {
        list.AddTriangles(drawState, /*shaped=*/true, base, std::array{0U, i - 1, i});
    }
}

Rect Painter::onSheet(const Rect& area) const {
    return mapRect(localToSheet, area);
}

/// Grows the sides that lie on the shape's outline, to make room for its fading edge.
Rect Painter::withSmoothEdge(const Rect& area, const Brush& brush) const {
    if (!brush.shape) return area;
    const Rect& outline = brush.shape->rect;
    Vector2 min = area.Min();
    Vector2 max = area.Max();
    for (int axis = 0; axis < 2; ++axis) {
        const float pixel = std::min(1 / pixelsPerUnit[axis], outline.width + outline.height);
        // Sides inside the outline stay put, so pieces of one shape do not overlap at their seams.
        // At 2 pixels per unit and softness 4, an outer side moves by 0.5 + 2 = 2.5 units.
        if (min[axis] <= outline.Min()[axis] + pixel / 16) min[axis] -= pixel + brush.softness / 2;
        if (max[axis] >= outline.Max()[axis] - pixel / 16) max[axis] += pixel + brush.softness / 2;
    }
    return Rect::FromMinMax(min, max);
}

}  // namespace kvr::engine
