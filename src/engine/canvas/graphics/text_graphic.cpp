/*
 * Turns a label's fields into measured and painted text: `shaped` makes glyphs of the text,
 * `block` fits them and sets them in lines, and `Paint` draws the result. The first two keep their
 * results under fingerprints of their inputs, so a getter may be called at any time and works out
 * again only what has changed. `contentPrint` covers what shaping reads and `settingPrint` adds
 * what moves the glyphs; an input missing from its print would leave a stale result in use.
 * Preferred sizes take a separate way through `measure`, which asks a cache shared between labels
 * first.
 */
#include "engine/canvas/graphics/text_graphic.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "engine/base/global.h"
#include "engine/canvas/graphics/shaped_text_cache.h"
#include "engine/canvas/graphics/text_painting.h"

namespace kvr::engine {
namespace {

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx. What is counted are
// code points, so a combining accent counts by itself.
bool startsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The count drops only at bytes that start a character, and the search stops at the first one
// beyond it. For 2 characters of "aéb" it passes "a" and both bytes of "é" and returns 3; a count
// larger than the text gives its whole length.
std::size_t bytesOfFirst(int characters, const std::string& text) {
    const auto beyond =
        std::ranges::find_if(text, [&](char byte) { return startsCharacter(byte) && characters-- <= 0; });
    return beyond - text.begin();
}

std::string inUpperCase(const std::string& text) {
    // The root locale keeps the result independent of the machine's language. The length may
    // change, as "ß" becomes "SS".
    std::string upper;
    return icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale::getRoot()).toUTF8String(upper);
}

}  // namespace

void TextGraphic::Describe(Type<TextGraphic>& type) {
    type.Base<Graphic>()
        .Field("text", &TextGraphic::text)
        .Field("font", &TextGraphic::font)
        .Field("weight", &TextGraphic::weight)
        .Field("italic", &TextGraphic::italic)
        .Field("upperCase", &TextGraphic::upperCase)
        .Field("alignment", &TextGraphic::alignment)
        .Field("wrap", &TextGraphic::wrap)
        .Field("truncate", &TextGraphic::truncate)
        .Field("letterSpacing", &TextGraphic::letterSpacing)
        .Field("lineSpacing", &TextGraphic::lineSpacing)
        .Field("maxVisibleCharacters", &TextGraphic::maxVisibleCharacters)
        .Field("shadowColor", &TextGraphic::shadowColor)
        .Field("shadowOffset", &TextGraphic::shadowOffset);
}

float TextGraphic::PreferredWidth() const {
    return measure(widthCache, TextSetting::Unlimited).x + margins().Total().x;
}

float TextGraphic::PreferredHeight() const {
    // Depends on the present width of the rectangle, so the width must be settled before this is
    // asked.
    return measure(heightCache, margins().Shrink(rectTransform().LocalRect()).width).y + margins().Total().y;
}

float TextGraphic::RenderedFontSize() const {
    // Called for its side effect: `fittedSize` is written only while a block is worked out.
    block();
    return fittedSize;
}

int TextGraphic::CharacterCount() const {
    return static_cast<int>(std::ranges::count_if(shaped().text, startsCharacter));
}

Rect TextGraphic::CaretAt(std::size_t byte) const {
    const Rect caret = block().CaretAt(byte);
    return Rect::FromMinMax(caret.Min() + blockOrigin(), caret.Max() + blockOrigin());
}

void TextGraphic::AddTo(Fingerprint& print) const {
    Graphic::AddTo(print);
    print.Add(settingPrint(), margins(), italic, maxVisibleCharacters, shadowColor, shadowOffset);
}

void TextGraphic::AddLayoutTo(Fingerprint& print) const {
    // Italics, the number of visible characters and the shadow are left out, since they change the
    // painting but no size.
    print.Add(settingPrint(), margins());
}

LayoutSizes TextGraphic::Sizes(int axis) const {
    return {.preferred = axis == 0 ? PreferredWidth() : PreferredHeight()};
}

void TextGraphic::Paint(Painter& painter) {
    if (text.empty() || color.a * tint.a <= 0) return;
    const ShapedText& content = shaped();
    // Glyphs know their place in the text as a byte, so the limit in characters is turned into
    // bytes of the shaped text, not of `text`.
    const TextInk ink{color, tint, italic, bytesOfFirst(maxVisibleCharacters, content.text), iconSet()};
    const Vector2 origin = blockOrigin();
    if (shadowColor.a > 0) {
        TextInk shadow = ink;
        // With white ink, plain spans come out in the shadow's own colour, while the label's alpha
        // still fades it: alphas of 0.5 for colour, 0.5 for tint and 0.8 for shadow give 0.2. It
        // is painted first, to lie behind the text.
        shadow.color = Color::White.WithAlpha(color.a * tint.a);
        shadow.tint = shadowColor;
        PaintText(painter, content, block(), origin + shadowOffset, shadow);
    }
    PaintText(painter, content, block(), origin, ink);
}

Fingerprint TextGraphic::contentPrint() const {
    Fingerprint print;
    print.Add(text, font, weight, upperCase);
    addMarkupTo(print);
    return print;
}

Fingerprint TextGraphic::settingPrint() const {
    Fingerprint print = contentPrint();
    print.Add(sizeRange(), alignment, wrap, truncate, letterSpacing, lineSpacing);
    return print;
}

TextSetting TextGraphic::settingFor(Vector2 limit) const {
    // Starts from the largest size. `block` then lowers it to fit, whereas `measure` keeps it, so
    // preferred sizes are those of unshrunk text.
    return {sizeRange().max, limit, wrap, truncate, letterSpacing, lineSpacing};
}

const ShapedText& TextGraphic::shaped() const {
    const Fingerprint content = contentPrint();
    return shapedCache.Get(
        content, [&] { return Global<ShapedTextCache>::Get().Shape(text, content, [&] { return shapeAfresh(); }); });
}

ShapedText TextGraphic::shapeAfresh() const {
    std::vector<TextSpan> source = spans();
    if (upperCase) {
        // Done span by span, so that each keeps its own style and bounds even where the length
        // changes.
        for (TextSpan& span : source) span.text = inUpperCase(span.text);
    }
    return ShapedText(source, font, weight);
}

const TextBlock& TextGraphic::block() const {
    const Vector2 room = margins().Shrink(rectTransform().LocalRect()).Size();
    Fingerprint inputs = settingPrint();
    // The room is no field of the label, so it has to be added here for a resized rectangle to be
    // set anew.
    inputs.Add(room);
    return blockCache.Get(inputs, [&] {
        TextSetting setting = settingFor(room);
        fittedSize = setting.fontSize = FitFontSize(shaped(), setting, sizeRange().min);
        TextBlock set(shaped(), setting);
        set.Align(room.x, AlignmentOf(alignment).x);
        return set;
    });
}

Vector2 TextGraphic::measure(Cached<Vector2>& cache, float width) const {
    Fingerprint inputs = settingPrint();
    inputs.Add(width);
    return cache.Get(inputs, [&] {
        const auto setOut = [&](const ShapedText& content) {
            return TextBlock(content, settingFor({width, TextSetting::Unlimited})).size;
        };
        // Labels that say the same in the same setting, such as the captions of a list's rows, measure alike.
        const std::optional<Vector2> shared =
            Global<ShapedTextCache>::Get().Measure(text, contentPrint(), [&] { return shapeAfresh(); }, inputs, setOut);
        // Without a shared answer the label measures its own shaped text, which it then keeps for
        // painting.
        return shared ? *shared : setOut(shaped());
    });
}

Vector2 TextGraphic::blockOrigin() const {
    const Rect room = margins().Shrink(rectTransform().LocalRect());
    // Y runs upwards, so the block hangs from the top by its share of the spare height: 40 units
    // centred in 100 start 30 below the top. `Align` has already dealt with the horizontal part.
    return {room.x, room.YMax() - (room.height - block().size.y) * AlignmentOf(alignment).y};
}

}  // namespace kvr::engine
