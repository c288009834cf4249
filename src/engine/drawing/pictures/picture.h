#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/function_ref.h"
#include "engine/maths/color.h"
#include "engine/maths/rect.h"
#include "engine/maths/vector.h"

namespace kvr::engine {

/// Pixels in memory, with straight alpha. (0, 0) is the upper left one, as in picture files.
class Picture {
public:
    /// No picture is wider or taller than this.
    static constexpr int MaxSide = 8192;

    Picture() = default;
    explicit Picture(Vector2Int size, Color32 fill = {});

    /// Reads a PNG or JPEG file's bytes. Throws `FormatException` for anything else, and for a file that declares a
    /// side longer than `largestSide` (at most `MaxSide`), before a pixel is allocated.
    static Picture Decode(std::string_view bytes, int largestSide = MaxSide);
    /// Draws an SVG document as large as fits into `size`. Throws `FormatException` for a damaged one. A large picture
    /// is drawn in `bands` of rows side by side, on threads of their own; by default, as many as its size is worth.
    static Picture RasteriseSvg(std::string_view document, Vector2Int size, int bands = 0);
    /// As `RasteriseSvg`, but hands `use` the picture's size and its rows as they were drawn, in bands from the top,
    /// instead of joining them into one picture, so that a large picture is held once and not twice. The bands last
    /// while `use` runs, which may change them.
    static void RasteriseSvgInBands(std::string_view document, Vector2Int size,
                                    FunctionRef<void(Vector2Int size, std::span<const std::span<Color32>> bands)> use,
                                    int bands = 0);
    /// The part of an SVG document that `part` covers, in the document's units from its upper left corner, as a
    /// document of its own, which draws as that part of the whole would at the same scale. Nothing for a document that
    /// cannot be cut so.
    static std::optional<std::string> SvgPart(std::string_view document, const Rect& part);
    /// Names the rasteriser, which may draw a document differently from one version to the next.
    static std::string SvgRasteriserVersion();

    Vector2Int Size() const { return size; }
    int Width() const { return size.x; }
    int Height() const { return size.y; }
    Color32& At(int x, int y) { return pixels[indexOf(x, y)]; }
    Color32 At(int x, int y) const { return pixels[indexOf(x, y)]; }
    /// Row after row, from the top.
    std::span<Color32> Pixels() { return pixels; }
    std::span<const Color32> Pixels() const { return pixels; }

    /// Filters bilinearly, and averages where it shrinks.
    Picture Scaled(Vector2Int newSize) const;
    /// The picture with its outermost pixels repeated `margin` times on every side.
    Picture Extended(int margin) const;
    void FlipVertically();
    std::string EncodePng() const;

private:
    std::size_t indexOf(int x, int y) const;

    Vector2Int size{0};
    std::vector<Color32> pixels;
};

/// Multiplies each colour by its alpha, the form in which the graphics device blends.
void Premultiply(std::span<Color32> pixels);

}  // namespace kvr::engine
