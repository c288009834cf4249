#pragma once

#include <optional>
#include <span>

#include "engine/drawing/gpu/texture_cache.h"
#include "engine/maths/ray.h"

namespace kvr::engine {

class Camera;
class Sprite;

struct RoundedRect {
    Rect rect;
    float radius = 0;
};

/// How an area is filled. Lengths are in the painter's current space.
struct Brush {
    /// Nothing is painted outside it, and its edge is smooth. Without one, the texture alone gives the outline.
    std::optional<RoundedRect> shape;
    Color color = Color::White;
    /// With a shape: the colour at the end of a gradient, and the share of the way there gained per unit.
    Color endColor = Color::White;
    Vector2 gradient{0};
    /// The width over which the shape's edge fades.
    float softness = 0;
    float borderWidth = 0;
    Color borderColor = Color::Clear;
};

/// Collects the flat shapes, pictures and glyphs of one view as triangles.
class Painter {
public:
    /// What a part of a canvas inherits from above.
    struct State {
        float alpha = 1;
        /// In the space of the sheet.
        std::optional<RoundedRect> mask;
    };

    /// Brings what lies exactly on a mesh in front of it.
    static constexpr float DepthBias = 2e-5F;

    /// Without a camera, the world is the viewport's pixels.
    Painter(DrawList& list, TextureCache& textures, const Camera* camera, Vector2 viewportSize);

    /// Begins a drawable: resets the state, and sets both the sheet and the current space.
    void BeginSheet(const Matrix4& sheetToWorld);
    /// The space in whose xy plane the next areas lie; `focus` is the point at which pixels are measured.
    void SetSpace(const Matrix4& localToWorld, Vector2 focus);
    /// Confines what follows to a rectangle of the current space, within the present mask.
    void NarrowMask(const RoundedRect& area);

    /// How many pixels a unit of the current space covers, along its x and y.
    Vector2 PixelsPerUnit() const { return pixelsPerUnit; }
    /// Whether the current space is square to the screen's pixels and scaled as its sheet is.
    bool IsPixelAligned() const;
    /// For a pixel-aligned space, the screen pixel of a point.
    Vector2 ToPixels(Vector2 point) const;
    /// In a pixel-aligned space, the nearest rectangle of whole pixels; in any other, the same one.
    Rect Snap(const Rect& area) const;
    /// Whether the camera looks at the current space's front, the side towards -z.
    bool SeesFront() const;
    /// False when nothing of the area can be seen, because of the mask, the viewport or the state's alpha.
    bool MayShow(const Rect& area) const;

    /// The sprite, sharp enough for being shown at that size.
    TextureRegion RegionOf(const Sprite& sprite, Vector2 shownSize);
    /// Only `part` of the sprite, in shares of it from its upper left corner, shown at `shownSize`. Vector art is then
    /// drawn no further than that part needs.
    TextureRegion RegionOf(const Sprite& sprite, Vector2 shownSize, const Rect& part);
    /// Stretches the region over the area.
    void Fill(const Rect& area, const TextureRegion& region, const Brush& brush);
    /// The same for the part of the area that a fan of triangles around its first point covers.
    void FillFan(std::span<const Vector2> points, const Rect& area, const TextureRegion& region, const Brush& brush);
    /// The brush's shape in plain colour.
    void FillShape(const Brush& brush) { Fill(brush.shape.value().rect, textures.White(), brush); }

    State state;
    DrawList& list;
    TextureCache& textures;
    const Camera* const camera;
    const Vector2 viewportSize;
    const Matrix4 worldToClip;

private:
    Rect onSheet(const Rect& area) const;
    Rect withSmoothEdge(const Rect& area, const Brush& brush) const;

    Matrix4 sheetToWorld;
    Matrix4 worldToSheet;
    Matrix4 localToWorld;
    Matrix4 localToSheet;
    Matrix4 localToClip;
    Vector2 pixelsPerUnit{1};
};

}  // namespace kvr::engine
