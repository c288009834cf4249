#include "engine/controls/input_field.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/controls/input_caret.h"
#include "engine/device/application.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/time/time.h"

namespace kvr::engine {
namespace {

constexpr std::string_view maskDot = "•";
constexpr float blinkSeconds = 1;
/// A field left alone this long shows its caret without blinking, so that an app that nobody uses draws nothing and
/// comes to rest.
constexpr float blinksForSeconds = 5;

bool startsCodePoint(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

int countCodePoints(std::string_view text) {
    return static_cast<int>(std::ranges::count_if(text, startsCodePoint));
}

bool isControlCharacter(char32_t character) {
    return character < U' ' || (character >= 0x7F && character < 0xA0);
}

}  // namespace

void InputFieldBase::Describe(Type<InputFieldBase>& type) {
    using F = InputFieldBase;
    type.Base<Selectable>()
        .Property("text", &F::Text, [](F& field, std::string text) { field.editor.SetText(std::move(text)); })
        .Field("textComponent", &F::textComponent)
        .Field("placeholder", &F::placeholder)
        .Field("lineType", &F::lineType)
        .Field("characterLimit", &F::characterLimit)
        .Field("masked", &F::masked)
        .Field("selectionColor", &F::selectionColor)
        .Field("onValueChanged", &F::onValueChanged)
        .Field("onEndEdit", &F::onEndEdit)
        .Field("onSubmit", &F::onSubmit)
        .Operation("SetText", &F::SetText)
        .Operation("ActivateInputField", &F::ActivateInputField)
        .Operation("DeactivateInputField", &F::DeactivateInputField);
}

void InputFieldBase::SetText(std::string text) {
    if (text == Text()) return;
    SetTextWithoutNotify(text);
    onValueChanged.Raise(text);
}

void InputFieldBase::SetTextWithoutNotify(std::string text) {
    editor.SetText(std::move(text));
    showText();
}

void InputFieldBase::ActivateInputField() {
    if (focused || !IsUsable()) return;
    focused = true;
    textBeforeEditing = Text();
    editor.SelectAll();
    lastActivity = Time::Unscaled();
    Select();
    Device::Current().ShowOnScreenKeyboard(true);
}

void InputFieldBase::DeactivateInputField() {
    if (!std::exchange(focused, false)) return;
    Device::Current().ShowOnScreenKeyboard(false);
    if (caret && textComponent) {
        caret->Hide();
        caret->ScrollTo(0);
    }
    onEndEdit.Raise(std::string(Text()));
}

bool InputFieldBase::KeyboardIsDone() const {
    return keyboardDoneFrame == Time::FrameCount();
}

Subscription InputFieldBase::AddValidator(Validator validator) {
    auto kept = std::make_shared<Validator>(std::move(validator));
    std::erase_if(validators, std::mem_fn(&std::weak_ptr<Validator>::expired));
    validators.push_back(kept);
    return Subscription([kept]() mutable { kept.reset(); });
}

void InputFieldBase::OnEnable() {
    Selectable::OnEnable();
    showText();
}

void InputFieldBase::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputFieldBase::OnLateFrame() {
    if (!focused) return;
    if (!IsInteractable()) return DeactivateInputField();
    showCaret();
}

void InputFieldBase::OnSelect(BaseEventData& event) {
    Selectable::OnSelect(event);
    ActivateInputField();
}

void InputFieldBase::OnDeselect(BaseEventData& event) {
    Selectable::OnDeselect(event);
    DeactivateInputField();
}

void InputFieldBase::OnSubmit(BaseEventData&) {
    // The Return that has just ended the editing arrives here too.
    if (typedFrame != Time::FrameCount()) ActivateInputField();
}

void InputFieldBase::OnMove(AxisEventData& event) {
    // Keys move the caret, while a gamepad's stick leads out of the field.
    if (!focused || !Input::AnyKeyHeld()) Selectable::OnMove(event);
}

void InputFieldBase::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (event.button == PointerButton::Left) ActivateInputField();
    const std::optional<std::size_t> position = positionUnder(event);
    if (!position) return;
    editor.MoveTo(*position, Input::KeyHeld(KeyCode::LeftShift) || Input::KeyHeld(KeyCode::RightShift));
    lastActivity = Time::Unscaled();
}

void InputFieldBase::OnPointerClick(PointerEventData& event) {
    const std::optional<std::size_t> position = positionUnder(event);
    if (!position || event.clickCount < 2) return;
    if (masked || event.clickCount > 2) return editor.SelectAll();
    editor.SelectWordAt(*position);
}

void InputFieldBase::OnDrag(PointerEventData& event) {
    if (const std::optional<std::size_t> position = positionUnder(event)) editor.MoveTo(*position, true);
}

void InputFieldBase::OnUpdateSelected(BaseEventData&) {
    for (const KeyStroke& stroke : Input::KeyStrokes()) {
        if (IsAlive() && focused) handle(stroke);
    }
}

void InputFieldBase::handle(const KeyStroke& stroke) {
    typedFrame = Time::FrameCount();
    lastActivity = Time::Unscaled();
    const bool isReturn = stroke.key == KeyCode::Return || stroke.key == KeyCode::KeypadEnter;
    if (isReturn && lineType != LineType::MultiLineNewline) return submit();
    if (stroke.key == KeyCode::Escape) {
        SetText(textBeforeEditing);
        return DeactivateInputField();
    }
    const std::string before = Text();
    edit(isReturn ? KeyStroke{.text = "\n"} : stroke);
    if (Text() == before) return;
    showText();
    onValueChanged.Raise(std::string(Text()));
}

void InputFieldBase::edit(const KeyStroke& stroke) {
    if (!stroke.text.empty()) return type(stroke.text);
    if (stroke.key == KeyCode::Backspace) return editor.Erase(-1, unitOf(stroke));
    if (stroke.key == KeyCode::Delete) return editor.Erase(1, unitOf(stroke));
    if (stroke.control) runShortcut(stroke.key);
    moveCaret(stroke);
}

void InputFieldBase::moveCaret(const KeyStroke& stroke) {
    if (stroke.key == KeyCode::LeftArrow) return editor.Step(-1, unitOf(stroke), stroke.shift);
    if (stroke.key == KeyCode::RightArrow) return editor.Step(1, unitOf(stroke), stroke.shift);
    const bool up = stroke.key == KeyCode::UpArrow;
    const bool home = stroke.key == KeyCode::Home;
    const bool vertical = up || stroke.key == KeyCode::DownArrow;
    if (!vertical && !home && stroke.key != KeyCode::End) return;
    if (lineType == LineType::SingleLine || stroke.control || !textComponent) {
        return editor.MoveTo(up || home ? 0 : Text().size(), stroke.shift);
    }
    constexpr float beyondTheLine = 1e6F;
    const Rect at = textComponent->CaretAt(toShown(editor.Caret()));
    const Vector2 way =
        vertical ? Vector2(0, up ? at.height : -at.height) : Vector2(home ? -beyondTheLine : beyondTheLine, 0);
    editor.MoveTo(positionAt(at.Center() + way), stroke.shift);
}

void InputFieldBase::runShortcut(KeyCode key) {
    if (key == KeyCode::A) return editor.SelectAll();
    if (key == KeyCode::V) return type(Application::ClipboardText());
    if ((key != KeyCode::C && key != KeyCode::X) || masked || !editor.HasSelection()) return;
    Application::SetClipboardText(editor.SelectedText());
    if (key == KeyCode::X) editor.Insert("");
}

void InputFieldBase::submit() {
    if (Input::OnScreenKeyboardVisible()) keyboardDoneFrame = Time::FrameCount();
    onSubmit.Raise(std::string(Text()));
    DeactivateInputField();
}

void InputFieldBase::type(std::string_view text) {
    for (const char32_t typed : CodePointsOf(text)) {
        const int kept = characterLimit > 0 ? countCodePoints(Text()) - countCodePoints(editor.SelectedText()) : -1;
        if (kept >= characterLimit) return;
        if (const char32_t admitted = admit(typed)) editor.Insert(ToUtf8(admitted));
    }
}

char32_t InputFieldBase::admit(char32_t added) const {
    if (isControlCharacter(added) && (added != U'\n' || lineType == LineType::SingleLine)) return 0;
    for (std::size_t i = 0; i < validators.size() && added != 0; ++i) {
        const std::shared_ptr<Validator> validator = validators[i].lock();
        if (!validator) continue;
        added =
            (*validator)(Text(), countCodePoints(std::string_view(Text()).substr(0, editor.SelectionBegin())), added);
    }
    return added;
}

TextEditor::Unit InputFieldBase::unitOf(const KeyStroke& stroke) const {
    // Steps by words would give away where the spaces of a masked text are.
    return stroke.control && !masked ? TextEditor::Unit::Word : TextEditor::Unit::Character;
}

std::size_t InputFieldBase::toShown(std::size_t position) const {
    return masked ? countCodePoints(std::string_view(Text()).substr(0, position)) * maskDot.size() : position;
}

std::size_t InputFieldBase::positionAt(Vector2 labelPoint) const {
    const std::size_t shown = textComponent->ByteAt(labelPoint);
    if (!masked) return shown;
    std::size_t dots = shown / maskDot.size();
    return std::ranges::find_if(Text(), [&](char byte) { return startsCodePoint(byte) && dots-- == 0; }) -
           Text().begin();
}

std::optional<std::size_t> InputFieldBase::positionUnder(const PointerEventData& event) const {
    if (!focused || !textComponent || event.button != PointerButton::Left) return std::nullopt;
    const auto point =
        ScreenPointToLocalPoint(textComponent->rectTransform(), event.position, event.pointerPressRaycast.camera);
    return point ? std::optional(positionAt(*point)) : std::nullopt;
}

void InputFieldBase::showText() const {
    if (placeholder) placeholder->SetEnabled(Text().empty());
    if (!textComponent) return;
    textComponent->wrap = lineType != LineType::SingleLine;
    textComponent->text = masked ? "" : Text();
    for (int dots = masked ? countCodePoints(Text()) : 0; dots > 0; --dots) textComponent->text += maskDot;
}

void InputFieldBase::showCaret() {
    if (!textComponent) return;
    if (!caret) caret = InputCaret::CreateBehind(*textComponent);
    caret->ScrollTo(toShown(editor.Caret()));
    if (editor.HasSelection()) {
        caret->ShowSelection(toShown(editor.SelectionBegin()), toShown(editor.SelectionEnd()), selectionColor);
    } else if (const float idle = Time::Unscaled() - lastActivity;
               idle >= blinksForSeconds || Repeat(idle, blinkSeconds) < blinkSeconds / 2) {
        caret->ShowCaret(toShown(editor.Caret()));
    } else {
        caret->Hide();
    }
}

void RichInputField::OnEnable() {
    if (const Ref<RichLabel> label = textComponent.As<RichLabel>()) label->richText = false;
    InputFieldBase::OnEnable();
}

}  // namespace kvr::engine
