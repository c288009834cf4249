/*
 * Paints a block of text line by line as glyph pictures, icons and underlines. `PaintText` passes
 * over lines out of view and hands each remaining glyph to `TextPainter`, which settles its colour
 * and kind. Glyph pictures are looked up in the painter's textures under a key of font, glyph,
 * size, shift and slant, so two rasters that differ must differ in that key. Pixel-aligned text is
 * moved onto the pixel grid, and other text is scaled from a larger raster.
 */
#include "engine/canvas/graphics/text_painting.h"

#include <cmath>

namespace kvr::engine {
namespace {

constexpr float largestEm = 256;
/// Sizes and horizontal places are told apart to this fraction of a pixel.
constexpr float steps = 4;

/// Sizes go in steps of half an octave, so that text that moves seldom needs new glyphs.
float oversampledEm(float onScreen) {
    // Small text gets about a third more texels than pixels. For 20 pixels, 27 are wanted and the
    // next step up is 32. The lower bound also keeps the logarithm finite at size zero.
    const float wanted = onScreen < 40 ? onScreen * 1.35F : onScreen;
    return std::exp2(std::ceil(2 * std::log2(Clamp(wanted, 4.0F, largestEm))) / 2);
}

// From the top: font from bit 32, glyph in 16 bits, size in quarter pixels from bit 3, shift in
// two bits, slant in the lowest. The largest size, 256, makes 1024 quarters and ends at bit 13,
// clear of the glyph. A finer step would need wider fields.
std::uint64_t keyOf(const Font& font, std::uint32_t glyph, const Font::Raster& raster) {
    const auto quarters = [](float pixels) { return static_cast<std::uint64_t>(pixels * steps); };
    return static_cast<std::uint64_t>(font.InstanceID()) << 32 | std::uint64_t{glyph & 0xFFFF} << 16 |
           quarters(raster.pixelsPerEm) << 3 | quarters(raster.shift) << 1 | std::uint64_t{raster.slanted};
}

class TextPainter {
public:
    TextPainter(Painter& painter, const TextInk& ink)
        : painter(painter),
          ink(ink),
          isAligned(painter.IsPixelAligned()),
          scale(std::max(painter.PixelsPerUnit().x, painter.PixelsPerUnit().y)) {}

    void Paint(const TextBlock::Glyph& glyph, const ShapedText::Span& span, Vector2 pen) {
        // A span's own colour replaces the ink's, but still fades with the ink's alpha.
        const Color color = span.style.color ? *span.style.color * Color::White.WithAlpha(ink.color.a) : ink.color;
        const float width = glyph.shape.advance * glyph.fontSize;
        // Comes before the early returns below, so that spaces and icons are underlined too.
        if (span.style.underlined && width > 0) paintUnderline(pen, width, glyph.fontSize, color * ink.tint);
        if (!span.icon.empty()) return paintIcon(span.icon, pen, width, glyph.fontSize);
        // The negated comparison also turns away a size that is not a number.
        if (glyph.shape.isSpace || !span.font || !(glyph.fontSize > 0)) return;
        paintGlyph(*span.font, glyph, pen + glyph.shape.offset * glyph.fontSize, ink.italic || span.style.italic,
                   color * ink.tint);
    }

private:
    void paintGlyph(const Font& font, const TextBlock::Glyph& glyph, Vector2 pen, bool slanted, const Color& color) {
        const float onScreen = glyph.fontSize * scale;
        Font::Raster raster{.slanted = slanted};
        float unitsPerTexel = 1 / scale;
        if (isAligned && onScreen <= largestEm) {
            const Vector2 pixels = painter.ToPixels(pen);
            // Across, the place goes to a pixel plus a shift of 0 to 3 quarters; up and down, to
            // the nearest whole pixel. An x of 10.6 becomes 10 with shift 0.5, while 10.9 is
            // nearer to 11 and gets no shift, which the added eighth brings about.
            const Vector2 snapped = glm::floor(pixels + Vector2(0.5F / steps, 0.5F));
            raster.pixelsPerEm = std::max(1.0F, std::round(onScreen * steps) / steps);
            raster.shift = Clamp(std::round((pixels.x - snapped.x) * steps), 0.0F, steps - 1) / steps;
            // Only the whole-pixel move goes into the pen, as the shift is already drawn into the
            // raster.
            pen += (snapped - pixels) / scale;
        } else {
            raster.pixelsPerEm = oversampledEm(onScreen);
            // Scales the raster back to the asked size: 20 units from a 32-texel em make 0.625
            // units per texel.
            unitsPerTexel = glyph.fontSize / raster.pixelsPerEm;
        }
        const auto [region, area] = painter.textures.FindGlyph(keyOf(font, glyph.shape.id, raster),
                                                               [&] { return font.Rasterise(glyph.shape.id, raster); });
        painter.Fill(Rect::FromMinMax(pen + area.Min() * unitsPerTexel, pen + area.Max() * unitsPerTexel), region,
                     {.color = color});
    }

    void paintUnderline(Vector2 pen, float width, float fontSize, const Color& color) {
        const Rect line = painter.Snap({pen.x, pen.y - 0.17F * fontSize, width, 0.06F * fontSize});
        painter.Fill(line, painter.textures.White(), {.color = color});
    }

    void paintIcon(const std::string& name, Vector2 pen, float width, float fontSize) {
        const Ref<Sprite> icon = ink.icons ? ink.icons->GetSprite(name) : nullptr;
        // An icon that is not found leaves its advance empty.
        if (!icon) return;
        // A square of one em in the middle of the advance: at size 20 and width 30 it starts 5
        // units in.
        const Rect area = painter.Snap({pen.x + (width - fontSize) / 2, pen.y - 0.14F * fontSize, fontSize, fontSize});
        painter.Fill(area, painter.RegionOf(*icon, area.Size()),
                     {.color = ink.tint * Color::White.WithAlpha(ink.color.a)});
    }

    Painter& painter;
    const TextInk& ink;
    bool isAligned;
    float scale;
};

}  // namespace

void PaintText(Painter& painter, const ShapedText& text, const TextBlock& block, Vector2 origin, const TextInk& ink) {
    TextPainter glyphPainter(painter, ink);
    for (const TextBlock::Line& line : block.lines) {
        const Vector2 start = origin + Vector2(line.left, line.baseline);
        if (!painter.MayShow({start.x, start.y - line.descent, line.width, line.ascent + line.descent})) continue;
        for (const TextBlock::Glyph& glyph : std::span(block.glyphs).subspan(line.begin, line.end - line.begin)) {
            // Ends the whole painting, not just this line.
            if (glyph.shape.cluster >= ink.visibleBytes) return;
            glyphPainter.Paint(glyph, text.spans[glyph.shape.span], start + Vector2(glyph.x, 0));
        }
    }
}

}  // namespace kvr::engine
