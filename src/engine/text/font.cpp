/*
 * Reads a font file from memory with FreeType, for metrics and pictures, and HarfBuzz, for
 * shaping; both work on the same bytes. Shape turns text into glyph ids with positions in ems, and
 * Rasterise takes such an id and draws it at a pixel size. Find keeps a global table of fonts by
 * path and falls back to the default family.
 */
#include "engine/text/font.h"

#include <freetype/freetype.h>
#include <hb.h>
#include <boost/describe/enum_to_string.hpp>
#include <cmath>
#include <map>

#include "engine/assets/resources.h"
#include "engine/base/exceptions.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/drawing/gpu/texture_cache.h"

namespace kvr::engine {
namespace {

template <class T, auto Release>
using Owned = std::unique_ptr<T, decltype([](T* object) { Release(object); })>;

struct FoundFonts {
    /// Absent for a file that is missing.
    std::map<std::string, Ref<Font>> byPath;
};

/// Blending in sRGB thins light strokes on a dark ground; this gives some of their weight back.
std::uint8_t thicken(int coverage) {
    // Both ends stay put and the middle gains most: 0 and 255 are unchanged, while 128 becomes 128
    // + 16256 / 850 = 147.
    return static_cast<std::uint8_t>(coverage + coverage * (255 - coverage) / 850);
}

/// With a clear pixel all round, so that filtering fades the glyph's edge out.
GlyphPicture pictureOf(const FT_GlyphSlotRec& slot) {
    const Vector2Int size(slot.bitmap.width, slot.bitmap.rows);
    if (size.x == 0 || size.y == 0 || slot.bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return {};
    // The offset is the bottom left corner of the bordered picture, measured from the pen with y
    // upwards. A 10 by 12 bitmap with left 1 and top 9 gives a 12 by 14 picture at (0, -4).
    GlyphPicture glyph{Picture(size + 2), Vector2(slot.bitmap_left - 1, slot.bitmap_top - size.y - 1)};
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            glyph.picture.At(x + 1, y + 1) = {255, 255, 255, thicken(slot.bitmap.buffer[y * slot.bitmap.pitch + x])};
        }
    }
    return glyph;
}

}  // namespace

struct Font::Face {
    // Runs for a half-built face too, when the Font constructor throws. The bytes are a member, so
    // they outlast this body and both libraries' use of them.
    ~Face() {
        hb_font_destroy(shaper);
        FT_Done_FreeType(library);
    }

    float ToEms(int units) const { return static_cast<float>(units) / outlines->units_per_EM; }

    // Read in place by both libraries, neither of which copies it, so it must not change while the
    // face lives.
    std::string bytes;
    FT_Library library = nullptr;
    /// Owned by the library.
    FT_Face outlines = nullptr;
    hb_font_t* shaper = nullptr;
};

Font::Font(std::string bytes) : face(std::make_unique<Face>()) {
    const std::string& data = face->bytes = std::move(bytes);
    if (FT_Init_FreeType(&face->library) != 0 ||
        FT_New_Memory_Face(face->library, reinterpret_cast<const FT_Byte*>(data.data()), std::ssize(data), 0,
                           &face->outlines) != 0 ||
        !FT_IS_SCALABLE(face->outlines)) {
        throw FormatException("The file is not a font.");
    }
    // Blob and face are reference counted: the shaper holds on to what it needs, and these handles
    // let go when the constructor ends.
    const Owned<hb_blob_t, hb_blob_destroy> blob(
        hb_blob_create(data.data(), data.size(), HB_MEMORY_MODE_READONLY, nullptr, nullptr));
    const Owned<hb_face_t, hb_face_destroy> tables(hb_face_create(blob.get(), 0));
    face->shaper = hb_font_create(tables.get());
}

Font::~Font() = default;

Ref<Font> Font::Find(const std::string& family, FontWeight weight) {
    const std::string path = family + "-" + boost::describe::enum_to_string(weight, "Regular");
    // The entry is made before loading, so a missing font stays in the table as an empty one and
    // is not loaded again at each call.
    const auto [entry, isNew] = Global<FoundFonts>::Get().byPath.try_emplace(path);
    Ref<Font>& font = entry->second;
    // An empty handle that still has an id once pointed to a font that is now gone, and is worth
    // loading again.
    const bool wasUnloaded = !font && font.InstanceID() != 0;
    if (isNew || wasUnloaded) font = Resources::Load<Font>(path);
    // A damaged file has been reported by the load.
    const auto exists = [&](const char* extension) { return Resources::Package().Contains(path + extension); };
    if (isNew && !font && !exists(".otf") && !exists(".ttf")) Log::Error("The font \"" + path + "\" is missing.");
    // The default family ends the recursion, so the result is null if that is missing too.
    return font || family == DefaultFamily ? font : Find(std::string(DefaultFamily), weight);
}

float Font::Ascent() const {
    return face->ToEms(face->outlines->ascender);
}
float Font::Descent() const {
    return -face->ToEms(face->outlines->descender);
}

std::vector<Font::Glyph> Font::Shape(std::string_view text) const {
    const Owned<hb_buffer_t, hb_buffer_destroy> buffer(hb_buffer_create());
    hb_buffer_add_utf8(buffer.get(), text.data(), static_cast<int>(text.size()), 0, -1);
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
    // Fills in only what is unset, here script and language; the direction above stays left to
    // right.
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape(face->shaper, buffer.get(), nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer.get(), &count);
    std::vector<Glyph> glyphs;
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds a glyph index, not a character. A ligature gives one
        // glyph for several characters, so the counts may differ.
        glyphs.push_back({infos[i].codepoint,
                          infos[i].cluster,
                          face->ToEms(places[i].x_advance),
                          {face->ToEms(places[i].x_offset), face->ToEms(places[i].y_offset)}});
    }
    return glyphs;
}

GlyphPicture Font::Rasterise(std::uint32_t glyph, const Raster& raster) const {
    constexpr FT_Fixed one = 0x10000;
    // In 16.16 fixed point, a slant of one sixth: a point 12 pixels above the baseline moves 2 to
    // the right.
    FT_Matrix slant{one, raster.slanted ? one / 6 : 0, 0, one};
    FT_Vector shift{std::lround(raster.shift * 64), 0};
    // The transform stays set on the shared face, so each call sets it, even for an upright glyph.
    FT_Set_Transform(face->outlines, &slant, &shift);
    // Sizes are in 64ths of a point, and at 72 dpi a point is a pixel: 16 pixels become 1024.
    if (FT_Set_Char_Size(face->outlines, 0, std::lround(raster.pixelsPerEm * 64), 72, 72) != 0 ||
        FT_Load_Glyph(face->outlines, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        return {};
    }
    return pictureOf(*face->outlines->glyph);
}

}  // namespace kvr::engine
