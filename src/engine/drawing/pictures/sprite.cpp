/*
 * Works out a sprite's size and its share of the texture from a pixel rectangle, and looks sprites
 * up by name in an atlas.
 */
#include "engine/drawing/pictures/sprite.h"

namespace kvr::engine {

void Sprite::Describe(Type<Sprite>& type) {
    type.Base<Asset>()
        .Field("texture", &Sprite::texture)
        .Field("rect", &Sprite::rect)
        .Field("pivot", &Sprite::pivot)
        .Field("border", &Sprite::border)
        .Field("pixelsPerUnit", &Sprite::pixelsPerUnit);
}

Ref<Sprite> Sprite::Create(const Ref<Texture>& texture) {
    const Ref<Sprite> sprite = Asset::Create<Sprite>();
    sprite->SetName(texture->Name());
    sprite->texture = texture;
    return sprite;
}

Vector2 Sprite::Size() const {
    // The rectangle counts even without a texture; with neither, the size is one by one.
    if (!rect.IsEmpty()) return rect.Size();
    return texture ? texture->Size() : Vector2(1);
}

Rect Sprite::Share() const {
    if (rect.IsEmpty() || !texture) return {0, 0, 1, 1};
    // In a 256 by 64 texture, a rectangle from (64, 0) to (128, 32) gives (0.25, 0) to (0.5, 0.5).
    return Rect::FromMinMax(rect.Min() / texture->Size(), rect.Max() / texture->Size());
}

void SpriteAtlas::Describe(Type<SpriteAtlas>& type) {
    type.Base<Asset>().Field("sprites", &SpriteAtlas::sprites);
}

Ref<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    // Empty entries are skipped, and the first of several equal names wins.
    const auto found =
        std::ranges::find_if(sprites, [&](const Ref<Sprite>& each) { return each && each->Name() == name; });
    return found == sprites.end() ? nullptr : *found;
}

}  // namespace kvr::engine
