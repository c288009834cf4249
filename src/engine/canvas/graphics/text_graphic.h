#pragma once

#include <limits>
#include <string>

#include "engine/canvas/graphics/graphic.h"
#include "engine/drawing/pictures/sprite.h"
#include "engine/text/text_block.h"

namespace kvr::engine {

/// What the two kinds of label share. Measuring is always up to date, and works headless.
class TextGraphic : public Graphic {
public:
    static void Describe(Type<TextGraphic>& type);

    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    /// The width on one line, and the height when wrapped at the present width.
    float PreferredWidth() const;
    float PreferredHeight() const;
    /// Of the text as it is set in the rectangle.
    Vector2 RenderedSize() const { return block().size; }
    int LineCount() const { return static_cast<int>(block().lines.size()); }
    /// After fitting.
    float RenderedFontSize() const;
    /// Without markup.
    int CharacterCount() const;

    /// In the rectangle's own space: an upright line in front of the character at a byte of the text without markup.
    Rect CaretAt(std::size_t byte) const;
    /// The caret position nearest to a point of the rectangle's own space.
    std::size_t ByteAt(Vector2 point) const { return block().ByteAt(point - blockOrigin()); }

    void AddTo(Fingerprint& print) const override;
    void AddLayoutTo(Fingerprint& print) const override;
    LayoutSizes Sizes(int axis) const override;
    void Paint(Painter& painter) override;

    std::string text;
    /// The path of the font's files, up to the dash before the weight.
    std::string font{Font::DefaultFamily};
    FontWeight weight = FontWeight::Regular;
    bool italic = false;
    bool upperCase = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    /// Ends text that does not fit in an ellipsis; otherwise it spills out of the rectangle.
    bool truncate = false;
    /// In ems.
    float letterSpacing = 0;
    float lineSpacing = 1;
    int maxVisibleCharacters = std::numeric_limits<int>::max();
    /// A sharp copy behind the text, to lift it off a picture.
    Color shadowColor = Color::Clear;
    Vector2 shadowOffset{0, -2};

protected:
    /// The sizes between which the text is fitted; equal for a fixed size.
    struct SizeRange {
        float min = 0;
        float max = 0;
    };

    virtual SizeRange sizeRange() const = 0;
    virtual RectOffset margins() const { return {}; }
    virtual std::vector<TextSpan> spans() const { return {{.text = text}}; }
    /// Adds what `spans` depends on besides the text.
    virtual void addMarkupTo(Fingerprint& /*print*/) const {}
    virtual const SpriteAtlas* iconSet() const { return nullptr; }

private:
    /// A value that is worked out again when the fingerprint of its inputs changes.
    template <class T>
    struct Cached {
        const T& Get(const Fingerprint& current, FunctionRef<T()> workOut) {
            if (inputs != current) value = workOut();
            inputs = current;
            return value;
        }

        Fingerprint inputs;
        T value{};
    };

    Fingerprint contentPrint() const;
    Fingerprint settingPrint() const;
    TextSetting settingFor(Vector2 limit) const;
    const ShapedText& shaped() const;
    ShapedText shapeAfresh() const;
    const TextBlock& block() const;
    Vector2 measure(Cached<Vector2>& cache, float width) const;
    Vector2 blockOrigin() const;

    mutable Cached<ShapedText> shapedCache;
    mutable Cached<TextBlock> blockCache;
    mutable Cached<Vector2> widthCache;
    mutable Cached<Vector2> heightCache;
    mutable float fittedSize = 0;
};

}  // namespace kvr::engine
