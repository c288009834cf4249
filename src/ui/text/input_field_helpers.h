#pragma once

#include <string>

#include "engine/controls/input_field.h"

namespace kvr::ui {

/// Moves the text and the caret of the rich input field on its object back to the start when the field is emptied.
class RichTextResetCaret : public engine::Component {
public:
    static void Describe(engine::Type<RichTextResetCaret>& type);

    void OnInputChanged(const std::string& input);
    void ResetCaretPosition();

    void OnStart() override;

    /// Part of the name of the caret's object, which lies beside the text.
    std::string CaretName = "Input Caret";

private:
    engine::Ref<engine::RichInputField> inputField;
};

/// While enabled, keeps emoji and all else beyond the basic multilingual plane out of its object's rich input field.
class Utf16BmpValidator : public engine::Component {
public:
    /// Whether it is one UTF-16 unit.
    static bool IsValidChar(char32_t c) { return c < 0xD800 || (c > 0xDFFF && c <= 0xFFFF); }

    void OnStart() override;
    void OnDestroy() override { validation.Reset(); }

private:
    char32_t validate(char32_t addedChar) const { return !Enabled() || IsValidChar(addedChar) ? addedChar : 0; }

    engine::Subscription validation;
};

/// Lays out the line of the plain input field on its object at each change, without waiting for the canvas to.
class SingleLineTextHack : public engine::Component {
public:
    void OnCreate() override;

private:
    void layOutLine() const;

    engine::Ref<engine::InputField> inputField;
};

}  // namespace kvr::ui
