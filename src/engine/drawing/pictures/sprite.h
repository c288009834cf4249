#pragma once

#include <string_view>
#include <vector>

#include "engine/drawing/pictures/texture.h"
#include "engine/maths/rect.h"

namespace kvr::engine {

/// A texture, or a part of one, as images and sprite renderers show it. A picture file loads as a sprite over the
/// whole picture.
class Sprite final : public Asset {
public:
    static void Describe(Type<Sprite>& type);

    /// Over the whole texture, with its name and a centre pivot.
    static Ref<Sprite> Create(const Ref<Texture>& texture);

    Vector2 Size() const;
    /// The part of the texture, in shares of it from its upper left corner.
    Rect Share() const;

    Ref<Texture> texture;
    /// In the texture's pixels from its upper left corner; an empty one is the whole texture.
    Rect rect;
    Vector2 pivot{0.5F};
    /// The edges that a sliced image does not stretch.
    RectOffset border;
    float pixelsPerUnit = 100;
};

/// Sprites that are found by name.
class SpriteAtlas final : public Asset {
public:
    static void Describe(Type<SpriteAtlas>& type);

    /// Absent when none has that name.
    Ref<Sprite> GetSprite(std::string_view name) const;

    std::vector<Ref<Sprite>> sprites;
};

}  // namespace kvr::engine
