#include "engine/controls/input_caret.h"

#include "engine/canvas/layout/layout_element.h"

namespace kvr::engine {

Ref<InputCaret> InputCaret::CreateBehind(TextGraphic& label) {
    const RectTransform& text = label.rectTransform();
    const Ref<SceneObject> object = SceneObject::CreateRect("Input Caret", text.Parent());
    object->transform().SetSiblingIndex(text.SiblingIndex());
    object->AddComponent<LayoutElement>()->ignoreLayout = true;
    const Ref<InputCaret> caret = object->AddComponent<InputCaret>();
    caret->label = label;
    caret->restingPosition = text.AnchoredPosition();
    return caret;
}

void InputCaret::ScrollTo(std::size_t position) {
    RectTransform& text = label->rectTransform();
    const Rect room = text.LocalRect();
    const auto caretAt = [&](std::size_t byte) {
        const Rect line = label->CaretAt(byte);
        return Rect{line.x, line.y, Width, line.height};
    };
    const Rect caret = caretAt(position);
    const Rect whole = caretAt(0).Union(caretAt(label->text.size()));
    const int axis = label->wrap ? 1 : 0;
    const Vector2 least = glm::min(room.Max() - whole.Max(), Vector2(0));
    const Vector2 most = glm::max(room.Min() - whole.Min(), Vector2(0));
    const float inView = Clamp(scroll[axis], (room.Min() - caret.Min())[axis], (room.Max() - caret.Max())[axis]);
    scroll = Vector2(0);
    scroll[axis] = Clamp(inView, least[axis], most[axis]);
    text.SetAnchoredPosition(restingPosition + scroll);
    if (transform().LocalPosition() != text.LocalPosition()) transform().SetLocalPosition(text.LocalPosition());
}

void InputCaret::ShowCaret(std::size_t position) {
    const Rect line = label->CaretAt(position);
    showMark(0, {line.x, line.y, Width, line.height}, label->color);
    hideMarksFrom(1);
}

void InputCaret::ShowSelection(std::size_t begin, std::size_t end, Color color) {
    std::size_t count = 0;
    Rect line = label->CaretAt(begin);
    for (std::size_t byte = begin; byte <= end; ++byte) {
        const Rect next = label->CaretAt(byte);
        if (next.y != line.y) showMark(count++, std::exchange(line, next), color);
        line = line.Union(next);
    }
    showMark(count++, line, color);
    hideMarksFrom(count);
}

void InputCaret::showMark(std::size_t index, const Rect& area, Color color) {
    if (index == marks.size()) {
        marks.push_back(SceneObject::CreateRect("Mark", transform())->AddComponent<Image>());
        marks.back()->raycastTarget = false;
    }
    Image& mark = *marks[index];
    mark.color = color;
    mark.rectTransform().SetSizeDelta(area.Size());
    mark.rectTransform().SetAnchoredPosition(area.Center());
}

void InputCaret::hideMarksFrom(std::size_t index) {
    for (; index < marks.size(); ++index) marks[index]->color = Color::Clear;
}

}  // namespace kvr::engine
