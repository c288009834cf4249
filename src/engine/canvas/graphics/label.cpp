/*
 * Gives the text base its range of font sizes: both ends are `fontSize` unless `bestFit` is on,
 * which leaves a single size to choose.
 */
#include "engine/canvas/graphics/label.h"

namespace kvr::engine {

void Label::Describe(Type<Label>& type) {
    type.Base<TextGraphic>()
        .Field("fontSize", &Label::fontSize)
        .Field("bestFit", &Label::bestFit)
        .Field("minSize", &Label::minSize)
        .Field("maxSize", &Label::maxSize);
}

TextGraphic::SizeRange Label::sizeRange() const {
    return {static_cast<float>(bestFit ? minSize : fontSize), static_cast<float>(bestFit ? maxSize : fontSize)};
}

}  // namespace kvr::engine
