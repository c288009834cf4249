#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/base/function_ref.h"
#include "engine/drawing/gpu/atlas.h"
#include "engine/drawing/pictures/picture_cache.h"
#include "engine/drawing/pictures/texture.h"

namespace kvr::engine {

class Worker;

/// A glyph's coverage as white pixels.
struct GlyphPicture {
    Picture picture;
    /// From the pen to the picture's lower left corner, in pixels.
    Vector2 offset{0};
};

/// Keeps on the graphics device what frames need: glyphs and small pictures in the atlas, large ones by themselves.
class TextureCache {
public:
    /// The atlas's sides at first: enough for the glyphs and icons of a screen of buttons, such as the landing, and
    /// doubled as a busier screen needs more. The driver writes the whole of a new texture, so that an atlas larger
    /// than a screen needs costs its full size. Odd, so that as it doubles its sides are never powers of two, as those
    /// of the pictures seldom are: a software driver compiles the machine code for each program again for textures
    /// with such sides, and the program warm-up readies a first screen for the other kind only.
    static constexpr int FirstAtlasSide = 255;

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
    /// `part` of the texture, in shares of it from its upper left corner, as `Find` would give it. Vector art is drawn
    /// only as far as that part when it is a good deal smaller than the whole, as a screen-filling picture cropped to
    /// the screen's shape is.
    TextureRegion FindPart(const Texture& texture, float scale, const Rect& part);
    Glyph FindGlyph(std::uint64_t key, FunctionRef<GlyphPicture()> rasterise);

    /// Runs `paint` until all that it asks for has found room, and then frees what has long been unused. The vector art
    /// that a frame lacks is drawn on worker threads side by side, and the frame is painted again once it is all there.
    void PaintFrame(FunctionRef<void()> paint);
    /// What is kept on the device, the atlas included.
    long long DevicePixels() const;
    /// Once at the end of each frame in which textures went.
    int TimesMemoryGivenBack() const { return timesMemoryGivenBack; }

private:
    /// Vector art that a worker draws, or reads from the picture cache.
    struct Job {
        std::shared_ptr<Worker> worker;
        /// The worker's, until it is joined.
        std::shared_ptr<PictureCache::Found> found = std::make_shared<PictureCache::Found>();
        /// Counts the jobs started, so that their pictures take their places in the atlas in that order.
        int asked = 0;
        bool ownTexture = false;
    };

    struct Raster {
        Ref<const Texture> source;
        float scale = 1;
        bool repeats = false;
        /// Of the texture, in shares of it from its upper left corner.
        Rect shown{0, 0, 1, 1};
        /// As asked of the rasteriser.
        Vector2Int size;
        /// For a raster of a part of vector art: that part as a document, and the whole's size at the raster's scale.
        std::string partDocument;
        Vector2Int wholeSize;
        int lastUse = 0;
        TextureRegion region;
        /// Null for one in the atlas.
        std::unique_ptr<GpuTexture> own;
        /// What it takes of the atlas, and the last painting of a frame that asked for it.
        long long atlasPixels = 0;
        int lastPaint = 0;
        /// Until the picture is drawn; the region is white meanwhile.
        std::optional<Job> job;
    };

    TextureRegion find(const Texture& texture, float scale, bool repeats, const Rect& part, bool mayCut);
    void paintAll(FunctionRef<void()> paint);
    Job startJob(const Raster& raster);
    bool finishJobs();
    void finishJob(Raster& raster);
    static void cut(Raster& raster, const Texture& texture, const Rect& part);
    static void fitShown(Raster& raster, Vector2Int drawn);
    void place(Raster& raster, const Picture& picture);
    /// False when the entry had changed, and the picture was drawn again.
    bool placeKept(Raster& raster, const PictureCache::Unread& entry);
    std::shared_ptr<const Picture> rasteriseOrLog(const Raster& raster);
    TextureRegion addToAtlas(const Picture& picture, int margin);
    /// Counts what is in the atlas towards what this painting asks of it, once.
    void noteAsked(long long atlasPixels, int& lastPaint);
    void restartAtlas(Vector2Int size);
    void freeUnused();
    void giveBackFreedMemory();
    void noteFirstScreen();

    PictureCache pictures;
    /// Starts as small as a screen of text needs, and grows when a frame's glyphs and pictures do not fit.
    std::unique_ptr<Atlas> atlas = std::make_unique<Atlas>(Vector2Int(FirstAtlasSide));
    bool atlasIsFull = false;
    /// Whether a texture has gone since the freed memory was last given back.
    bool letGo = false;
    int timesMemoryGivenBack = 0;
    struct KeptGlyph {
        Glyph glyph;
        long long atlasPixels = 0;
        int lastPaint = 0;
    };
    std::unordered_map<std::uint64_t, KeptGlyph> glyphs;
    /// Counts the paintings of frames, a frame painted again included.
    int paints = 0;
    /// What the painting under way has asked of the atlas, in its pixels, whether it found room or not.
    long long askedOfAtlas = 0;
    /// By the texture's instance id.
    std::unordered_multimap<int, Raster> rasters;
    int frame = 0;
    int jobsStarted = 0;
    bool painting = false;
    bool firstScreenEnded = false;
};

}  // namespace kvr::engine
