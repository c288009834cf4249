#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/graphics/text_graphic.h"
#include "engine/controls/selectable.h"
#include "engine/input/key_code.h"
#include "engine/text/text_editor.h"

namespace kvr::engine {

class InputCaret;
struct KeyStroke;

/// Return ends the editing, except with `MultiLineNewline`.
BOOST_DEFINE_ENUM_CLASS(LineType, SingleLine, MultiLineSubmit, MultiLineNewline)

/// What the two kinds of input field share. It has the focus from being selected or pressed until Return, Escape or
/// the loss of the selection. Escape brings back the text that it had before.
class InputFieldBase : public Selectable,
                       public IUpdateSelectedHandler,
                       public IPointerClickHandler,
                       public IDragHandler,
                       public ISubmitHandler {
public:
    /// Receives the text, the index of the new character and that character; answers the one to insert, or 0 for none.
    using Validator = std::function<char32_t(const std::string& text, int index, char32_t added)>;

    static void Describe(Type<InputFieldBase>& type);

    const std::string& Text() const { return editor.Text(); }
    /// Taken as it is. A change raises `onValueChanged` inside this call.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    bool IsFocused() const { return focused; }
    /// Selects the field and all its text, if it is usable.
    void ActivateInputField();
    /// Raises `onEndEdit` if it had the focus.
    void DeactivateInputField();
    /// True in the frame in which the on-screen keyboard's Return ended the editing.
    bool KeyboardIsDone() const;

    /// Sees each character typed or pasted for as long as the answer is kept.
    Subscription AddValidator(Validator validator);

    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;
    void OnSelect(BaseEventData& event) override;
    void OnDeselect(BaseEventData& event) override;
    void OnSubmit(BaseEventData& event) override;
    void OnMove(AxisEventData& event) override;
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnUpdateSelected(BaseEventData& event) override;

    /// It is moved to keep the caret in view, so its parent has a mask.
    Ref<TextGraphic> textComponent;
    /// Shown while the text is empty.
    Ref<Graphic> placeholder;
    LineType lineType = LineType::SingleLine;
    /// In code points; 0 is no limit.
    int characterLimit = 0;
    /// Shows a dot for each character, and lets nothing be copied.
    bool masked = false;
    Color selectionColor{0.4F, 0.6F, 1, 0.45F};
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    /// Before `onEndEdit`, when Return ends the editing.
    Event<const std::string&> onSubmit;

protected:
    InputFieldBase() = default;

private:
    void handle(const KeyStroke& stroke);
    void edit(const KeyStroke& stroke);
    void moveCaret(const KeyStroke& stroke);
    void runShortcut(KeyCode key);
    void submit();
    void type(std::string_view text);
    /// 0 when the character is refused.
    char32_t admit(char32_t added) const;
    TextEditor::Unit unitOf(const KeyStroke& stroke) const;

    /// Between bytes of the text and bytes of the label, which differ when masked.
    std::size_t toShown(std::size_t position) const;
    std::size_t positionAt(Vector2 labelPoint) const;
    std::optional<std::size_t> positionUnder(const PointerEventData& event) const;
    void showText() const;
    void showCaret();

    TextEditor editor;
    std::string textBeforeEditing;
    std::vector<std::weak_ptr<Validator>> validators;
    Ref<InputCaret> caret;
    bool focused = false;
    float lastActivity = 0;
    std::optional<int> typedFrame;
    std::optional<int> keyboardDoneFrame;
};

/// An input field with a plain label.
class InputField : public InputFieldBase {};

/// An input field with a rich label. Tags that are typed are shown as typed.
class RichInputField : public InputFieldBase {
public:
    void OnEnable() override;
};

}  // namespace kvr::engine
