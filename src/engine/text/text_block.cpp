/*
 * Sets shaped glyphs in lines and maps between bytes and points. The constructor takes turns
 * between `findLineEnd`, which picks where a line stops, and `setLine`, which copies that range
 * and hangs it below the line before. Soft hyphens that are not shown are left out, so indices
 * into the block's glyphs differ from those into the text's, and only byte positions link the two.
 * `FitFontSize` sets the whole text anew for each size that it tries.
 */
#include "engine/text/text_block.h"

#include <cmath>
#include <optional>

namespace kvr::engine {
namespace {

/// Text that was measured to fit must still fit after the rounding of a layout.
constexpr float tolerance = 0.05F;

float sizeOf(const ShapedText::Span& span, const TextSetting& setting) {
    return span.style.size > 0 ? span.style.size : setting.fontSize * span.style.scale;
}

// Leaves out the letter spacing, which must not push the last glyph of a line past the limit.
float inkWidth(const ShapedText& text, const ShapedText::Glyph& glyph, const TextSetting& setting) {
    return glyph.advance * sizeOf(text.spans[glyph.span], setting);
}

// The pen's step to the next glyph. With an advance of 0.5, a spacing of 0.1 and a size of 20 it
// is 12, while the ink is 10 wide. Glyphs without an advance get no spacing either.
float advanceOf(const ShapedText& text, const ShapedText::Glyph& glyph, const TextSetting& setting) {
    if (glyph.isSoftHyphen || glyph.advance == 0) return 0;
    return (glyph.advance + setting.letterSpacing) * sizeOf(text.spans[glyph.span], setting);
}

// The tallest span on a line sets its height; one without a font adds nothing.
void makeRoom(TextBlock::Line& line, const ShapedText::Span& span, const TextSetting& setting) {
    if (!span.font) return;
    line.ascent = std::max(line.ascent, span.font->Ascent() * sizeOf(span, setting));
    line.descent = std::max(line.descent, span.font->Descent() * sizeOf(span, setting));
}

/// Whether the glyphs hold no place to break a line, as a single word does.
bool isOneWord(const ShapedText& text, std::size_t begin, std::size_t end) {
    // Starts after `begin`, since a break before the first glyph lies outside the range. An empty
    // range counts as one word.
    for (std::size_t i = begin + 1; i < end; ++i) {
        if (text.MayBreakBefore(i) && !text.glyphs[i].isNewline) return false;
    }
    return true;
}

/// The start of the last word between `begin` and `end`, when there is one after the first.
std::optional<std::size_t> lastWordStart(const ShapedText& text, std::size_t begin, std::size_t end) {
    // Stops short of `begin`, so the line above is never left without a word.
    for (std::size_t i = end - 1; i > begin; --i) {
        if (text.MayBreakBefore(i)) return i;
    }
    return std::nullopt;
}

}  // namespace

TextBlock::TextBlock(const ShapedText& text, const TextSetting& setting) {
    glyphs.reserve(text.glyphs.size());
    // Where the line above began, while it belongs to the same paragraph.
    std::optional<std::size_t> above;
    for (std::size_t begin = 0;;) {
        const std::size_t end = findLineEnd(text, setting, begin);
        const bool endsParagraph = end == text.glyphs.size() || (end > begin && text.glyphs[end - 1].isNewline);
        if (above && endsParagraph && !setting.truncates && isOneWord(text, begin, end)) {
            // A paragraph does not end in a word alone: the line above hands it its last word, when both still fit.
            const auto earlier = lastWordStart(text, *above, begin);
            // The moved word must leave the end where it was: "one two" above "three" becomes
            // "one" above "two three" only if the latter fits on one line.
            if (earlier && findLineEnd(text, setting, *earlier) == end) {
                // The old line has to go before `setLine` runs, which starts at `glyphs.size()`
                // and hangs the new line below `lines.back()`.
                glyphs.resize(lines.back().begin);
                lines.pop_back();
                lines.push_back(setLine(text, setting, *above, *earlier));
                begin = *earlier;
            }
        }
        const Line line = setLine(text, setting, begin, end);
        // With y up, descent minus baseline is the distance from the block's top to the line's
        // bottom. The first line is kept however low the limit is, so `lines` is never empty
        // afterwards.
        if (setting.truncates && !lines.empty() && line.descent - line.baseline > setting.limit.y + tolerance) {
            endInEllipsis(text, setting);
            break;
        }
        lines.push_back(line);
        if (setting.truncates && line.width > setting.limit.x + tolerance) endInEllipsis(text, setting);
        // After a final newline one more, empty line is set. There `end` equals `begin`, and
        // without that check the same newline would count again and the loop would not end.
        const bool opensLine = end > begin && text.glyphs[end - 1].isNewline;
        if (end == text.glyphs.size() && !opensLine) break;
        above = opensLine ? std::nullopt : std::optional(begin);
        begin = end;
    }
    size = {std::ranges::max(lines, {}, &Line::width).width, lines.back().descent - lines.back().baseline};
}

// The first pass looks for a glyph that does not fit, the second for the last break up to it. The
// result lies past `begin` unless no glyphs are left, so the constructor always moves on.
std::size_t TextBlock::findLineEnd(const ShapedText& text, const TextSetting& setting, std::size_t begin) {
    const float limit = setting.wraps ? setting.limit.x + tolerance : TextSetting::Unlimited;
    // The first glyph that would reach past the limit. Only a line that has one needs to know where it may break.
    std::size_t over = text.glyphs.size();
    float x = 0;
    for (std::size_t i = begin; i < text.glyphs.size(); ++i) {
        const ShapedText::Glyph& glyph = text.glyphs[i];
        if (glyph.isNewline) return i + 1;
        const float advance = advanceOf(text, glyph, setting);
        // The first glyph is taken even if it is too wide. Spaces may hang over the limit, and
        // glyphs without an advance stay with the one before.
        if (i > begin && advance != 0 && !glyph.isSpace && x + inkWidth(text, glyph, setting) > limit) {
            over = i;
            break;
        }
        x += advance;
    }
    if (over == text.glyphs.size()) return over;
    std::size_t lastBreak = begin;
    x = 0;
    // Includes `over` itself, since the line may end right before the glyph that does not fit.
    for (std::size_t i = begin + 1; i <= over; ++i) {
        x += advanceOf(text, text.glyphs[i - 1], setting);
        if (!text.MayBreakBefore(i)) continue;
        const ShapedText::Glyph& previous = text.glyphs[i - 1];
        // `x` leaves the soft hyphen out, but breaking here would show it, so its own width must
        // fit as well.
        if (!previous.isSoftHyphen || x + inkWidth(text, previous, setting) <= limit) lastBreak = i;
    }
    // Without a break the word is cut at the glyph that did not fit.
    splitsWord |= lastBreak == begin;
    return lastBreak == begin ? over : lastBreak;
}

TextBlock::Line TextBlock::setLine(const ShapedText& text, const TextSetting& setting, std::size_t begin,
                                   std::size_t end) {
    const auto byteOf = [&](std::size_t i) {
        return i < text.glyphs.size() ? text.glyphs[i].cluster : text.text.size();
    };
    const bool isLast = end == text.glyphs.size() && (end == begin || !text.glyphs[end - 1].isNewline);
    // Except where the text ends, the end caret stands before the line's last glyph, as the byte
    // after it belongs to the next line. "ab cd" broken after the space gives bytes 0 to 2 and 3
    // to 5.
    Line line{.begin = glyphs.size(), .firstByte = byteOf(begin), .lastByte = byteOf(isLast ? end : end - 1)};
    // An empty line takes its height from the label's own style, so that a caret in it has one
    // too.
    if (begin == end) makeRoom(line, text.spans.front(), setting);
    for (std::size_t i = begin; i < end; ++i) {
        const ShapedText::Glyph& glyph = text.glyphs[i];
        // A soft hyphen shows only as the last glyph of a line that the text continues after.
        if (glyph.isSoftHyphen && (i + 1 < end || isLast)) continue;
        makeRoom(line, text.spans[glyph.span], setting);
        glyphs.push_back({glyph, line.advance, sizeOf(text.spans[glyph.span], setting)});
        if (!glyph.isSpace && glyph.advance != 0) line.width = line.advance + inkWidth(text, glyph, setting);
        line.advance += advanceOf(text, glyph, setting);
    }
    line.end = glyphs.size();
    // Baselines run downwards: with an ascent of 10, a descent of 3 and a spacing of 1 they lie at
    // -10 and -23.
    line.baseline = lines.empty() ? -line.ascent
                                  : lines.back().baseline - (lines.back().descent + line.ascent) * setting.lineSpacing;
    return line;
}

void TextBlock::endInEllipsis(const ShapedText& text, const TextSetting& setting) {
    Line& line = lines.back();
    const float ellipsisWidth = text.ellipsis.advance * setting.fontSize;
    const auto endOf = [](const Glyph& glyph) { return glyph.x + glyph.shape.advance * glyph.fontSize; };
    // Also drops the glyphs that `setLine` has already added for a line that is then left out.
    glyphs.resize(line.end);
    // With a limit of 100 and an ellipsis 12 wide, glyphs that end beyond 88 go, as do spaces left
    // at the end. `lastByte` follows back to the first byte cut.
    while (glyphs.size() > line.begin &&
           (glyphs.back().shape.isSpace || endOf(glyphs.back()) + ellipsisWidth > setting.limit.x)) {
        line.lastByte = glyphs.back().shape.cluster;
        glyphs.pop_back();
    }
    // When nothing else is left, the ellipsis stands alone at the line's start, even if it is
    // wider than the limit.
    glyphs.push_back({text.ellipsis, glyphs.size() > line.begin ? endOf(glyphs.back()) : 0, setting.fontSize});
    glyphs.back().shape.cluster = line.lastByte;
    line.end = glyphs.size();
    line.width = line.advance = endOf(glyphs.back());
}

void TextBlock::Align(float width, float share) {
    for (Line& line : lines) line.left = (width - line.width) * share;
}

Rect TextBlock::CaretAt(std::size_t byte) const {
    // Searching from the second line on leaves a line to step back to for any byte. A byte at
    // which a line starts belongs to that line, not to the end of the one above. The block needs
    // at least one line.
    const Line& line = *std::prev(std::ranges::upper_bound(lines.begin() + 1, lines.end(), byte, {}, &Line::firstByte));
    const auto end = glyphs.begin() + static_cast<std::ptrdiff_t>(line.end);
    const auto next = std::find_if(glyphs.begin() + static_cast<std::ptrdiff_t>(line.begin), end,
                                   [&](const Glyph& glyph) { return glyph.shape.cluster >= byte; });
    return {line.left + (next == end ? line.advance : next->x), line.baseline - line.descent, 0,
            line.ascent + line.descent};
}

std::size_t TextBlock::ByteAt(Vector2 point) const {
    // Points above the block fall to the first line and points below it to the last.
    const Line& line = *std::find_if(lines.begin(), lines.end() - 1,
                                     [&](const Line& each) { return point.y >= each.baseline - each.descent; });
    for (std::size_t i = line.begin; i < line.end; ++i) {
        const Glyph& glyph = glyphs[i];
        // The left half of a glyph gives its own byte, the right half that of the next glyph or
        // the line's end.
        if (point.x < line.left + glyph.x + glyph.shape.advance * glyph.fontSize / 2) return glyph.shape.cluster;
    }
    return line.lastByte;
}

float FitFontSize(const ShapedText& text, TextSetting setting, float minSize) {
    // Truncated text would seem to fit at sizes where part of it is cut off.
    setting.truncates = false;
    const auto fits = [&](float size) {
        setting.fontSize = size;
        const TextBlock block(text, setting);
        return !block.splitsWord && block.size.x <= setting.limit.x + tolerance &&
               block.size.y <= setting.limit.y + tolerance;
    };
    float tooLarge = setting.fontSize;
    // Returns the setting's own size when `minSize` is no smaller.
    if (minSize >= tooLarge || fits(tooLarge)) return tooLarge;
    float fitting = minSize;
    // Eight halvings narrow a range of 32 to 0.125. `tooLarge` has always failed the test, but
    // `minSize` is never tried and comes back even if the text does not fit at it.
    for (int step = 0; step < 8; ++step) {
        const float middle = (fitting + tooLarge) / 2;
        (fits(middle) ? fitting : tooLarge) = middle;
    }
    return fitting;
}

}  // namespace kvr::engine
