/*
 * Turns the end of editing in an input field into a submit event, but just when Return caused it.
 * The listener lives from enable to disable.
 */
#include "ui/text/submit_on_enter.h"

#include "engine/device/application.h"
#include "engine/input/input.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

namespace {

// A newline in the typed text counts as Return on mobile too, beside the two key codes.
bool returnWasPressed() {
    return Input::KeyWentDown(KeyCode::Return) || Input::KeyWentDown(KeyCode::KeypadEnter) ||
           (Application::IsMobile() && Input::TypedText().find('\n') != std::string::npos);
}

}  // namespace

void SubmitOnEnter::Describe(Type<SubmitOnEnter>& type) {
    type.Base<Component>()
        .Field("SubmitAction", &SubmitOnEnter::SubmitAction)
        .Field("clearText", &SubmitOnEnter::clearText);
}

void SubmitOnEnter::OnEnable() {
    if (const auto input = field()) input->onEndEdit.Add(this, &SubmitOnEnter::handleSubmit);
}

void SubmitOnEnter::OnDisable() {
    if (const auto input = field()) input->onEndEdit.RemoveAll();
}

void SubmitOnEnter::handleSubmit() {
    if (!returnWasPressed()) return;
    const auto input = field();
    // Raised before the field is emptied, so that listeners can still read the submitted text from
    // it.
    SubmitAction.Raise();
    if (clearText && input) input->SetText("");
}

}  // namespace kvr::ui
