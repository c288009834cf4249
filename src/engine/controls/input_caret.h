#pragma once

#include <vector>

#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_graphic.h"

namespace kvr::engine {

/// Shows the caret and the selection of an input field, and scrolls its label to keep the caret in view. Its object,
/// "Input Caret", lies just behind the label. Positions are bytes of the label's text.
class InputCaret final : public Component {
public:
    static constexpr float Width = 2;

    static Ref<InputCaret> CreateBehind(TextGraphic& label);

    /// A label that wraps scrolls up and down, any other sideways.
    void ScrollTo(std::size_t position);
    void ShowCaret(std::size_t position);
    void ShowSelection(std::size_t begin, std::size_t end, Color color);
    void Hide() { hideMarksFrom(0); }

private:
    void showMark(std::size_t index, const Rect& area, Color color);
    void hideMarksFrom(std::size_t index);

    Ref<TextGraphic> label;
    Vector2 restingPosition{0};
    Vector2 scroll{0};
    std::vector<Ref<Image>> marks;
};

}  // namespace kvr::engine
