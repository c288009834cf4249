#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "engine/base/function_ref.h"
#include "engine/drawing/gpu/atlas.h"
#include "engine/drawing/pictures/picture_cache.h"
#include "engine/drawing/pictures/texture.h"

namespace kvr::engine {

/// A glyph's coverage as white pixels.
struct GlyphPicture {
    Picture picture;
    /// From the pen to the picture's lower left corner, in pixels.
    Vector2 offset{0};
};

/// Keeps on the graphics device what frames need: glyphs and small pictures in the atlas, large ones by themselves.
class TextureCache {
public:
    /// Keeps rasterised vector art in `pictureFolder` from one run to the next.
    explicit TextureCache(std::filesystem::path pictureFolder);

    struct Glyph {
        TextureRegion region;
        /// In pixels from the pen.
        Rect area;
    };

    const TextureRegion& White() const { return atlas->White(); }
    /// The whole texture at no less than about `scale` times its size. A damaged one is logged once and is clear.
    TextureRegion Find(const Texture& texture, float scale, bool repeats = false);
    Glyph FindGlyph(std::uint64_t key, FunctionRef<GlyphPicture()> rasterise);

    /// Runs `paint` until all that it asks for has found room, and then frees what has long been unused.
    void PaintFrame(FunctionRef<void()> paint);
    /// What is kept on the device, the atlas included.
    long long DevicePixels() const;

private:
    struct Raster {
        Ref<const Texture> source;
        float scale = 1;
        bool repeats = false;
        int lastUse = 0;
        TextureRegion region;
        /// Null for one in the atlas.
        std::unique_ptr<GpuTexture> own;
    };

    Raster rasterise(const Texture& texture, float scale, bool repeats);
    Picture rasteriseOrLog(const Texture& texture, float scale);
    TextureRegion addToAtlas(const Picture& picture, int margin);
    void restartAtlas(Vector2Int size);
    void freeUnused();

    PictureCache pictures;
    /// Starts as small as a screen of text needs, and grows when a frame's glyphs and pictures do not fit.
    std::unique_ptr<Atlas> atlas = std::make_unique<Atlas>(Vector2Int(512));
    bool atlasIsFull = false;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    /// By the texture's instance id.
    std::unordered_multimap<int, Raster> rasters;
    int frame = 0;
};

}  // namespace kvr::engine
