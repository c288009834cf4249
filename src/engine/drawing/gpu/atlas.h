#pragma once

#include <optional>
#include <vector>

#include "engine/drawing/gpu/gpu.h"

namespace kvr::engine {

/// A rectangle of a texture on the graphics device. `uv.y` is the picture's top edge.
struct TextureRegion {
    unsigned texture = 0;
    Rect uv;

    /// A part of the region, given in shares of it measured from its upper left corner.
    TextureRegion Part(const Rect& share) const {
        return {texture, Rect::FromMinMax(uv.Min() + share.Min() * uv.Size(), uv.Min() + share.Max() * uv.Size())};
    }
};

/// One texture shared by glyphs, small pictures and plain colour, so that they are drawn in one batch.
class Atlas {
public:
    explicit Atlas(Vector2Int size);

    /// Keeps `margin` repeated pixels around the picture, for filtering. Nothing when there is no room.
    std::optional<TextureRegion> Add(const Picture& picture, int margin);
    /// Forgets every picture, keeping the texture for the next ones: a texture made anew while the driver still holds
    /// the old one for the last frame would hold the memory of two.
    void Clear();
    /// What a picture of `size` takes of an atlas, its margin and the rounding of its row included.
    static long long Footprint(Vector2Int size, int margin);
    /// A region that is white everywhere.
    const TextureRegion& White() const { return white; }
    Vector2Int Size() const { return texture.Size(); }

private:
    /// A row of pictures of about the same height, filled from the left.
    struct Shelf {
        Vector2Int next;
        int height = 0;
    };

    std::optional<Vector2Int> allocate(Vector2Int size);
    void addWhite();

    GpuTexture texture;
    std::vector<Shelf> shelves;
    TextureRegion white;
};

}  // namespace kvr::engine
