#pragma once

#include "engine/drawing/drawable.h"
#include "engine/drawing/pictures/sprite.h"

namespace kvr::engine {

/// Draws a sprite in its object's xy plane, unlit and visible from both sides.
class SpriteRenderer : public Drawable {
public:
    static void Describe(Type<SpriteRenderer>& type);

    Placement Place() const override;
    void AddTo(Fingerprint& print) const override { print.Add(sprite, color, size); }
    void Draw(Painter& painter) override;

    Ref<Sprite> sprite;
    Color color = Color::White;
    /// In world units; zero for the sprite's own size.
    Vector2 size{0};

private:
    Rect area() const;
};

}  // namespace kvr::engine
