#pragma once

#include <string>

#include "engine/assets/asset.h"
#include "engine/drawing/pictures/picture.h"

namespace kvr::engine {

/// A picture as an asset: an SVG, PNG or JPEG file, or pixels made at run time. Vector art stays a document and is
/// rasterised when it is first drawn, at the size it then has on the screen.
class Texture final : public Asset {
public:
    explicit Texture(Picture pixels = Picture({1, 1}));
    /// Throws `FormatException` for a document that states no size.
    explicit Texture(std::string svgDocument);

    /// Tells the format from the bytes. Throws `FormatException` for a damaged picture.
    static Ref<Texture> Decode(std::string bytes);

    /// In pixels, or in the units of the document.
    Vector2 Size() const { return size; }
    bool IsVector() const { return !document.empty(); }
    /// The picture at a multiple of its size.
    Picture Rasterise(float scale = 1) const;
    /// In whole pixels, as `Rasterise` makes it.
    Vector2Int SizeAt(float scale) const;
    /// Empty for a bitmap.
    std::string_view Document() const { return document; }

private:
    Picture pixels;
    std::string document;
    Vector2 size;
};

}  // namespace kvr::engine
