/*
 * Supplies the text base with what markup adds: the size range, the spans parsed with the label's
 * styles, and the print of both switch and styles.
 */
#include "engine/canvas/graphics/rich_label.h"

namespace kvr::engine {

void RichLabel::Describe(Type<RichLabel>& type) {
    type.Base<TextGraphic>()
        .Field("fontSize", &RichLabel::fontSize)
        .Field("autoSize", &RichLabel::autoSize)
        .Field("minSize", &RichLabel::minSize)
        .Field("maxSize", &RichLabel::maxSize)
        .Field("margin", &RichLabel::margin)
        .Field("richText", &RichLabel::richText)
        .Field("styles", &RichLabel::styles)
        .Field("icons", &RichLabel::icons);
}

TextGraphic::SizeRange RichLabel::sizeRange() const {
    if (!autoSize) return {fontSize, fontSize};
    // With the default sizes this is 12 to 36, as a `maxSize` of 0 falls back to `fontSize`.
    return {minSize, maxSize > 0 ? maxSize : fontSize};
}

std::vector<TextSpan> RichLabel::spans() const {
    return richText ? ParseRichText(text, styles) : TextGraphic::spans();
}

// Whatever else `spans` comes to read must be added here, or a change to it would not alter this
// print.
void RichLabel::addMarkupTo(Fingerprint& print) const {
    print.Add(richText, icons);
    for (const auto& [name, tags] : styles) print.Add(name, tags);
}

}  // namespace kvr::engine
