#pragma once

#include <limits>
#include <vector>

#include "engine/maths/rect.h"
#include "engine/text/shaped_text.h"

namespace kvr::engine {

struct TextSetting {
    static constexpr float Unlimited = std::numeric_limits<float>::max();

    float fontSize = 14;
    Vector2 limit{Unlimited};
    bool wraps = true;
    /// Puts an ellipsis in place of what lies beyond the limit.
    bool truncates = false;
    /// In ems.
    float letterSpacing = 0;
    /// A multiple of the font's own line height.
    float lineSpacing = 1;
};

/// Shaped text set in lines. Positions are measured from the block's upper left corner, with y up.
class TextBlock {
public:
    struct Glyph {
        ShapedText::Glyph shape;
        /// The pen's distance from the start of the line.
        float x = 0;
        float fontSize = 0;
    };

    struct Line {
        /// Its glyphs.
        std::size_t begin = 0;
        std::size_t end = 0;
        /// The bytes of the text at which it starts, and at which a caret stands at its end.
        std::size_t firstByte = 0;
        std::size_t lastByte = 0;
        float left = 0;
        float baseline = 0;
        /// Without trailing spaces, and with them.
        float width = 0;
        float advance = 0;
        float ascent = 0;
        float descent = 0;
    };

    TextBlock() = default;
    TextBlock(const ShapedText& text, const TextSetting& setting);

    /// Moves each line by `share` of the room that it leaves in `width`.
    void Align(float width, float share);
    /// An upright line of no width, in front of the character at that byte.
    Rect CaretAt(std::size_t byte) const;
    /// The caret position nearest to a point.
    std::size_t ByteAt(Vector2 point) const;

    std::vector<Glyph> glyphs;
    /// Even an empty text has one.
    std::vector<Line> lines;
    Vector2 size{0};
    /// Whether a word was too long for a line of its own.
    bool splitsWord = false;

private:
    std::size_t findLineEnd(const ShapedText& text, const TextSetting& setting, std::size_t begin);
    Line setLine(const ShapedText& text, const TextSetting& setting, std::size_t begin, std::size_t end);
    void endInEllipsis(const ShapedText& text, const TextSetting& setting);
};

/// The largest size from `minSize` up to the setting's own at which the text fits the limit whole.
float FitFontSize(const ShapedText& text, TextSetting setting, float minSize);

}  // namespace kvr::engine
