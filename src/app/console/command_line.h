#pragma once

#include <array>
#include <string>

#include "engine/controls/input_field.h"

namespace kvr::app {

/// The history of the console's commands, browsed with the up and down arrows.
class ConsoleBuffer final : public engine::Component {
public:
    static constexpr std::size_t BUFFER_SIZE = 32;

    static void Describe(engine::Type<ConsoleBuffer>& type);

    /// Remembers the field's text.
    void Event_OnSubmit();

    void OnFrame() override;

private:
    void browseTo(std::size_t index);

    engine::Ref<engine::InputFieldBase> textField;
    std::array<std::string, BUFFER_SIZE> buffer;
    /// The next slot to write, and the one being browsed.
    std::size_t currentIndex = 0;
    std::size_t userIndex = 0;
};

/// Hands the console's command to the scene's `Cheats`, and empties the field.
class SubmitCheatButton final : public engine::Component {
public:
    static void Describe(engine::Type<SubmitCheatButton>& type);

    /// On a desktop the field keeps the focus.
    void Event_RunCheat();
    /// Only when Return ended the editing.
    void Event_RunCheatFromEndEdit();

private:
    engine::Ref<engine::InputFieldBase> inputField;
};

/// Keeps the characters that match a pattern out of the input field on its object, and those above U+FFFF.
class FilterInputWithRegex final : public engine::Component {
public:
    static void Describe(engine::Type<FilterInputWithRegex>& type);

    void OnStart() override;
    void OnDestroy() override { validator.Reset(); }

private:
    std::string regexValidation = R"([\n])";
    engine::Subscription validator;
};

/// Moves the event system's selection when it is told to.
class SetFocus final : public engine::Component {
public:
    static void Describe(engine::Type<SetFocus>& type);

    void Focus();
    void UnFocus();

    engine::Ref<engine::SceneObject> Target;
};

}  // namespace kvr::app
