/*
 * Registers the drawing types, and gives each picture extension two decoders, so that the same
 * file can load as a sprite or as a bare texture.
 */
#include "engine/drawing/register_types.h"

#include "engine/assets/asset_library.h"
#include "engine/drawing/camera.h"
#include "engine/drawing/ground_shadow.h"
#include "engine/drawing/light.h"
#include "engine/drawing/meshes/mesh_renderer.h"
#include "engine/drawing/meshes/mesh_shapes.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/types/type_registry.h"

namespace kvr::engine {
namespace {

Ref<Asset> decodeTexture(const std::string& /*path*/, std::string bytes) {
    return Texture::Decode(std::move(bytes));
}

Ref<Asset> decodeSprite(const std::string& path, std::string bytes) {
    const Ref<Texture> texture = Texture::Decode(std::move(bytes));
    // Named before the sprite is made, because `Sprite::Create` copies the texture's name at that
    // moment.
    texture->SetName(path);
    return Sprite::Create(texture);
}

}  // namespace

void RegisterDrawingTypes() {
    Types::Register<Camera, Light, MeshRenderer, SpriteRenderer, GroundShadow>();
    Types::Register<Sprite, SpriteAtlas, Material, QuadMesh, SlabMesh>();
    // The extension only leads here: `Texture::Decode` tells the format from the bytes, so a PNG
    // named ".jpg" still loads.
    for (const char* extension : {".svg", ".png", ".jpg", ".jpeg"}) {
        RegisterAssetFormat(extension, TypeOf<Sprite>(), decodeSprite);
        RegisterAssetFormat(extension, TypeOf<Texture>(), decodeTexture);
    }
}

}  // namespace kvr::engine
