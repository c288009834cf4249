/*
 * Attaches small corrections to input fields through their change and validation hooks. Two
 * components listen for changed values, one to reset the text and caret and the other to force a
 * layout, while the third filters characters as they are added.
 */
#include "ui/text/input_field_helpers.h"

#include "core/scene/component_lookup.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "engine/scene/rect_transform.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

using core::SceneObjectUtil::GetComponentOrThrow;

void RichTextResetCaret::Describe(Type<RichTextResetCaret>& type) {
    type.Base<Component>()
        .Field("CaretName", &RichTextResetCaret::CaretName)
        .Operation("ResetCaretPosition", &RichTextResetCaret::ResetCaretPosition);
}

void RichTextResetCaret::OnStart() {
    GetComponentOrThrow(this, inputField);
    inputField->onValueChanged.Add(this, &RichTextResetCaret::OnInputChanged);
}

void RichTextResetCaret::OnInputChanged(const std::string& input) {
    if (input.empty()) ResetCaretPosition();
}

void RichTextResetCaret::ResetCaretPosition() {
    RectTransform& text = inputField->textComponent->rectTransform();
    text.SetAnchoredPosition(Vector2(0));
    // The caret is found by name among the children of the text's parent; the first whose name
    // contains `CaretName` is moved and the search ends.
    for (const Ref<Transform>& sibling : text.Parent()->Children()) {
        if (sibling->Name().find(CaretName) == std::string::npos) continue;
        sibling->rectTransform().SetAnchoredPosition(Vector2(0));
        return;
    }
}

void Utf16BmpValidator::OnStart() {
    // The callback captures this component, so the subscription is kept and then reset on
    // destruction. It answers 0 for a refused character: U+1F600 lies above 0xFFFF and is turned
    // into 0 while the component is enabled.
    validation = GetComponentOrThrow<RichInputField>(this)->AddValidator(
        [this](const std::string&, int, char32_t addedChar) { return validate(addedChar); });
}

void SingleLineTextHack::OnCreate() {
    GetComponentOrThrow(this, inputField);
    inputField->onValueChanged.Add(this, &SingleLineTextHack::layOutLine);
}

void SingleLineTextHack::layOutLine() const {
    if (inputField->textComponent) Canvas::LayOutNow(inputField->textComponent->rectTransform());
}

}  // namespace kvr::ui
