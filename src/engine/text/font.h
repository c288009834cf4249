#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"

namespace kvr::engine {

struct GlyphPicture;

BOOST_DEFINE_ENUM_CLASS(FontWeight, Regular, Medium, SemiBold, Bold)

/// One OpenType or TrueType face. All lengths are in ems.
class Font final : public Asset {
public:
    static constexpr std::string_view DefaultFamily = "fonts/Inter";

    struct Glyph {
        std::uint32_t id = 0;
        /// The byte of the text at which its character starts.
        std::uint32_t cluster = 0;
        float advance = 0;
        Vector2 offset{0};
    };

    /// How to draw a glyph.
    struct Raster {
        float pixelsPerEm = 16;
        /// To the right, in pixels.
        float shift = 0;
        bool slanted = false;
    };

    /// Throws `FormatException` for bytes that are no font.
    explicit Font(std::string bytes);
    ~Font() override;

    /// The asset "<family>-<weight>". A missing one is logged once, and the default family stands in.
    static Ref<Font> Find(const std::string& family, FontWeight weight);

    float Ascent() const;
    /// Positive.
    float Descent() const;
    /// With kerning, ligatures and placed accents.
    std::vector<Glyph> Shape(std::string_view text) const;
    GlyphPicture Rasterise(std::uint32_t glyph, const Raster& raster) const;

private:
    struct Face;
    std::unique_ptr<Face> face;
};

}  // namespace kvr::engine
