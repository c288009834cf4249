#pragma once

#include "engine/canvas/graphics/text_graphic.h"

namespace kvr::engine {

/// Shows text with markup; see `ParseRichText`.
class RichLabel : public TextGraphic {
public:
    static void Describe(Type<RichLabel>& type);

    float fontSize = 36;
    /// Takes the largest size between the two at which the text fits. A `maxSize` of 0 stands for `fontSize`.
    bool autoSize = false;
    float minSize = 12;
    float maxSize = 0;
    RectOffset margin;
    /// When off, tags are shown as written.
    bool richText = true;
    TextStyles styles;
    Ref<SpriteAtlas> icons;

protected:
    SizeRange sizeRange() const override;
    RectOffset margins() const override { return margin; }
    std::vector<TextSpan> spans() const override;
    void addMarkupTo(Fingerprint& print) const override;
    const SpriteAtlas* iconSet() const override { return icons.Get(); }
};

}  // namespace kvr::engine
