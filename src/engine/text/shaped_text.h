#pragma once

#include <string>
#include <vector>

#include "engine/text/font.h"
#include "engine/text/rich_text.h"

namespace kvr::engine {

/// Text turned into glyphs, once for every size and width at which it may be set.
class ShapedText {
public:
    struct Span {
        SpanStyle style;
        Ref<Font> font;
        std::string icon;
    };

    struct Glyph : Font::Glyph {
        int span = 0;
        bool isSpace = false;
        bool isNewline = false;
        /// Shown only at the end of a line.
        bool isSoftHyphen = false;
    };

    ShapedText() = default;
    ShapedText(const std::vector<TextSpan>& source, const std::string& family, FontWeight weight);

    /// Without markup; the glyphs' clusters are positions in it.
    std::string text;
    /// The first is the label's own style, even for an empty text.
    std::vector<Span> spans;
    std::vector<Glyph> glyphs;
    /// In the label's own font.
    Glyph ellipsis;

    /// Whether a line may start at the glyph. Where lines may break is found the first time that this is asked, since
    /// most texts fit on their line and never ask.
    bool MayBreakBefore(std::size_t glyph) const;

private:
    void append(const TextSpan& span, Ref<Font> font);

    /// For each glyph, once asked for.
    mutable std::vector<bool> breaksBefore;
};

}  // namespace kvr::engine
