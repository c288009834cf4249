#pragma once

#include "engine/canvas/graphics/graphic.h"
#include "engine/drawing/material.h"
#include "engine/drawing/pictures/sprite.h"

namespace kvr::engine {

struct Brush;

/// `Contain` shows the whole sprite undistorted, and `Cover` crops it to fill the rectangle.
BOOST_DEFINE_ENUM_CLASS(ImageFit, Stretch, Contain, Cover, Sliced)
/// The way in which `fillAmount` uncovers an image; the radial ones start at the top.
BOOST_DEFINE_ENUM_CLASS(FillMethod, LeftToRight, RightToLeft, BottomToTop, TopToBottom, Clockwise, Anticlockwise)

/// A sprite, or without one a panel of plain colour. Either may have round corners, a border, a gradient and a shadow.
class Image : public Graphic {
public:
    static void Describe(Type<Image>& type);

    /// Gives the rectangle the sprite's size.
    void SetNativeSize();
    /// Its material, which is made when it has none.
    Ref<Material> MaterialForRendering();

    void AddTo(Fingerprint& print) const override;
    void AddLayoutTo(Fingerprint& print) const override { print.Add(sprite, fit); }
    LayoutSizes Sizes(int axis) const override;
    void Paint(Painter& painter) override;

    Ref<Sprite> sprite;
    ImageFit fit = ImageFit::Stretch;
    /// The unstretched edges of a sliced image, in the sprite's pixels, if they are not the sprite's own.
    RectOffset slices;
    /// The share of the screen's resolution at which vector art is rasterised; soft art needs less than all.
    float resolution = 1;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::LeftToRight;
    Ref<Material> material;

    float cornerRadius = 0;
    /// Blurs the outline over this width, for a glow.
    float softness = 0;
    /// The border lies inside the rectangle.
    float borderWidth = 0;
    Color borderColor = Color::White;
    /// Where the gradient that starts with `color` ends.
    std::optional<Color> gradientColor;
    /// The gradient's direction in degrees: 0 runs down, 90 to the right.
    float gradientAngle = 0;
    /// The shadow is that of the rounded rectangle, whatever the sprite's outline.
    Color shadowColor = Color::Clear;
    Vector2 shadowOffset{0};
    float shadowBlur = 0;

private:
    Rect shownRect() const;
    Brush brushFor(const Rect& rect, const Color& overall) const;
    void paintShadow(Painter& painter, const Rect& rect, float alpha) const;
    void paintWhole(Painter& painter, const Rect& rect, const Brush& brush) const;
    void paintSliced(Painter& painter, const Rect& rect, const Brush& brush) const;
};

}  // namespace kvr::engine
