/*
 * Joins the spans into one run of glyphs and one string, and finds on demand where lines may
 * start. The constructor appends the spans in order, and each glyph's cluster becomes a position
 * in the joined `text`. `MayBreakBefore` later applies ICU's line rules to that whole text, so
 * that a break is judged across the borders of spans too.
 */
#include "engine/text/shaped_text.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include "engine/base/exceptions.h"
#include "engine/base/global.h"

namespace kvr::engine {
namespace {

constexpr std::string_view softHyphen = "\u00AD";
constexpr std::string_view iconCharacter = "\uFFFC";
// In ems: at a font size of 20, an icon is 24 wide.
constexpr float iconAdvance = 1.2F;

/// Knows where a line of text may end.
class LineBreaker {
public:
    LineBreaker() {
        UErrorCode status = U_ZERO_ERROR;
        iterator.adoptInstead(ubrk_open(UBRK_LINE, "", nullptr, 0, &status));
        if (U_FAILURE(status)) throw InvalidOperationException("The rules for breaking lines are missing.");
    }

    /// For each byte, whether a line may start there.
    std::vector<bool> FindBreaks(std::string_view text) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::LocalUTextPointer utf8(utext_openUTF8(nullptr, text.data(), std::ssize(text), &status));
        ubrk_setUText(iterator.getAlias(), utf8.getAlias(), &status);
        // One entry more than there are bytes, since ICU also reports the end of the text: "ab cd"
        // sets 3 and 5.
        std::vector<bool> breaks(text.size() + 1);
        while (U_SUCCESS(status) && ubrk_next(iterator.getAlias()) != UBRK_DONE)
            breaks.at(ubrk_current(iterator.getAlias())) = true;
        return breaks;
    }

private:
    icu::LocalUBreakIteratorPointer iterator;
};

Font::Glyph glyphOf(const Font& font, std::string_view character) {
    const std::vector<Font::Glyph> glyphs = font.Shape(character);
    return glyphs.empty() ? Font::Glyph() : glyphs.front();
}

/// `rest` is the text from the glyph's character on.
ShapedText::Glyph classify(const Font::Glyph& shaped, std::string_view rest, const Font& font) {
    ShapedText::Glyph glyph{shaped};
    glyph.isNewline = rest.starts_with('\n');
    // Without the cast, the bytes of multibyte characters could be negative and pass for spaces.
    glyph.isSpace = static_cast<unsigned char>(rest.front()) <= ' ';
    glyph.isSoftHyphen = rest.starts_with(softHyphen);
    // Takes the shape of "-" now, so that a line that ends here can measure and show it.
    if (glyph.isSoftHyphen) {
        const Font::Glyph hyphen = glyphOf(font, "-");
        glyph.id = hyphen.id;
        glyph.advance = hyphen.advance;
    } else if (glyph.isSpace && rest.front() != ' ') {
        // A tab is one em wide; newlines and other control characters take no room.
        glyph.advance = rest.front() == '\t' ? 1 : 0;
    }
    return glyph;
}

}  // namespace

ShapedText::ShapedText(const std::vector<TextSpan>& source, const std::string& family, FontWeight weight) {
    const Ref<Font> own = Font::Find(family, weight);
    // Span 0 is the label's own, so the glyphs of `source[n]` carry the index n + 1.
    spans.push_back({.font = own});
    if (own) ellipsis = {glyphOf(*own, "…")};
    for (const TextSpan& span : source) append(span, span.style.bold ? Font::Find(family, FontWeight::Bold) : own);
}

void ShapedText::append(const TextSpan& span, Ref<Font> font) {
    const std::size_t first = glyphs.size();
    if (!span.icon.empty()) {
        glyphs.push_back({{.advance = iconAdvance}});
    } else if (font) {
        for (const Font::Glyph& glyph : font->Shape(span.text)) {
            glyphs.push_back(classify(glyph, std::string_view(span.text).substr(glyph.cluster), *font));
        }
    }
    for (std::size_t i = first; i < glyphs.size(); ++i) {
        // `text` must grow only after this loop: behind "ab", a glyph at byte 1 of its span moves
        // to byte 3.
        glyphs[i].cluster += text.size();
        glyphs[i].span = static_cast<int>(spans.size());
    }
    text += span.icon.empty() ? span.text : iconCharacter;
    spans.push_back({span.style, std::move(font), span.icon});
}

bool ShapedText::MayBreakBefore(std::size_t glyph) const {
    if (glyph == 0 || glyph >= glyphs.size()) return false;
    // Filled once and not refreshed, so `text` and `glyphs` must stay as they are after the first
    // question.
    if (breaksBefore.empty()) {
        const std::vector<bool> breaks = Global<LineBreaker>::Get().FindBreaks(text);
        breaksBefore.resize(glyphs.size());
        for (std::size_t i = 1; i < glyphs.size(); ++i) {
            // Of several glyphs that share a cluster only the first may open a line, or a
            // character would be torn apart.
            breaksBefore[i] = breaks[glyphs[i].cluster] && glyphs[i].cluster != glyphs[i - 1].cluster;
        }
    }
    return breaksBefore[glyph];
}

}  // namespace kvr::engine
