/*
 * Drives the console's input line: history, submission, character filter and focus. A submitted
 * text is stored in a ring of slots by `ConsoleBuffer` and sent to `Cheats` by
 * `SubmitCheatButton`. The slot about to be written stands for the blank line while browsing.
 */
#include "app/console/command_line.h"

#include "app/cheats/cheats.h"
#include "core/logging/debug.h"
#include "core/scene/scene_object_util.h"
#include "core/services/finder.h"
#include "core/text/strings.h"
#include "engine/device/application.h"
#include "engine/events/event_system.h"
#include "engine/input/input.h"

namespace kvr::app {

using namespace engine;

void ConsoleBuffer::Describe(Type<ConsoleBuffer>& type) {
    type.Base<Component>()
        .Field("textField", &ConsoleBuffer::textField)
        .Operation("Event_OnSubmit", &ConsoleBuffer::Event_OnSubmit);
}

void ConsoleBuffer::Event_OnSubmit() {
    // On a shared field this has to run before `Event_RunCheat`, which empties it.
    buffer[currentIndex] = textField->Text();
    userIndex = currentIndex = (currentIndex + 1) % BUFFER_SIZE;
}

void ConsoleBuffer::OnFrame() {
    // Adding the size first keeps the unsigned subtraction from going below zero: from slot 0 it
    // gives 31.
    const std::size_t older = (userIndex + BUFFER_SIZE - 1) % BUFFER_SIZE;
    // Up stops before the slot to be written, so at most 31 commands can be reached. After three
    // submissions it goes 2, 1, 0, 31 and ends at 4.
    if (Input::KeyWentDown(KeyCode::UpArrow) && older != currentIndex) browseTo(older);
    if (Input::KeyWentDown(KeyCode::DownArrow)) browseTo((userIndex + 1) % BUFFER_SIZE);
}

void ConsoleBuffer::browseTo(std::size_t index) {
    userIndex = index;
    textField->SetText(index == currentIndex ? "" : buffer[index]);
}

void SubmitCheatButton::Describe(Type<SubmitCheatButton>& type) {
    type.Base<Component>()
        .Field("inputField", &SubmitCheatButton::inputField)
        .Operation("Event_RunCheat", &SubmitCheatButton::Event_RunCheat)
        .Operation("Event_RunCheatFromEndEdit", &SubmitCheatButton::Event_RunCheatFromEndEdit);
}

void SubmitCheatButton::Event_RunCheat() {
    const std::string command = inputField->Text();
    core::Debug::Log("Running cheat: " + command);
    // If this throws, the field keeps its text.
    core::Finder::FindOrThrow<Cheats>()->RunCheat(command);
    inputField->SetText("");
    if (!Application::IsMobile()) inputField->ActivateInputField();
}

void SubmitCheatButton::Event_RunCheatFromEndEdit() {
    // On a mobile device a line break in the typed text counts as Return too.
    const bool typedReturn = Application::IsMobile() && Input::TypedText().find('\n') != std::string::npos;
    if (!Input::KeyWentDown(KeyCode::Return) && !typedReturn) return;
    Event_RunCheat();
    // `Event_RunCheat` takes the focus back only off mobile; here it returns on every device.
    inputField->ActivateInputField();
}

void FilterInputWithRegex::Describe(Type<FilterInputWithRegex>& type) {
    type.Base<Component>().Field("regexValidation", &FilterInputWithRegex::regexValidation);
}

void FilterInputWithRegex::OnStart() {
    const auto field = core::SceneObjectUtil::GetComponentOrThrow<InputFieldBase>(this);
    // A faulty pattern fails here, at start, and leaves the field without a validator that would throw at every key.
    core::Strings::Matches("", regexValidation);
    validator = field->AddValidator([pattern = regexValidation](const std::string&, int, char32_t added) -> char32_t {
        // Tested before the cast to 16 bits, which would turn U+1F600 into U+F600 and match the
        // wrong character.
        if (added > 0xFFFF) return 0;
        const std::string character = core::Strings::FromUtf16(std::u16string(1, static_cast<char16_t>(added)));
        // Zero refuses the character: the default pattern drops a line break and lets "a" through.
        return core::Strings::Matches(character, pattern) ? 0 : added;
    });
}

void SetFocus::Describe(Type<SetFocus>& type) {
    type.Base<Component>()
        .Field("Target", &SetFocus::Target)
        .Operation("Focus", &SetFocus::Focus)
        .Operation("UnFocus", &SetFocus::UnFocus);
}

void SetFocus::Focus() {
    const auto events = EventSystem::Current();
    // A request made during another change of selection is dropped, not postponed.
    if (events && !events->AlreadySelecting() && events->Selected() != Target) events->SetSelected(Target);
}

void SetFocus::UnFocus() {
    if (const auto events = EventSystem::Current()) events->SetSelected(nullptr);
}

}  // namespace kvr::app
