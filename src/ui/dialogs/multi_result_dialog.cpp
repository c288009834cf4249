/*
 * Asks a question and waits for its outcome. The ask method fills in the message and ties each
 * answer to a button, Show clears the earlier outcome before the base class shows the dialog, and
 * WaitUntilResolved looks once a frame whether the derived class reports a result. Buttons stay
 * under their parent from one question to the next.
 */
#include "ui/dialogs/multi_result_dialog.h"

#include "core/scene/component_lookup.h"
#include "engine/controls/button.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/transform.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

namespace {

/// The dialog is asked while it is hidden, so its buttons are inactive.
template <class T>
T& partOf(const SceneObject& button) {
    const Ref<T> part = button.GetComponentInChildren<T>(Inactive::Include);
    if (!part) core::SceneObjectUtil::Missing::ThrowInChildren(typeid(T));
    return *part;
}

}  // namespace

void MultiResultDialog::Describe(Type<MultiResultDialog>& type) {
    type.Base<DialogRenderer>()
        .Field("message", &MultiResultDialog::message)
        .Field("actionButtonTemplates", &MultiResultDialog::actionButtonTemplates)
        .Field("buttonParent", &MultiResultDialog::buttonParent)
        .Operation("Event_Cancel", &MultiResultDialog::Event_Cancel);
}

Routine MultiResultDialog::Show() {
    // Both resets come before the base show, so the outcome of an earlier showing does not carry
    // over into this one.
    wasCanceled = false;
    clearResult();
    co_yield DialogRenderer::Show();
}

void MultiResultDialog::Event_Cancel() {
    wasCanceled = true;
    GoBack();
}

Routine MultiResultDialog::WaitUntilResolved() {
    while (!isDialogResolved()) co_yield NextFrame;
}

void MultiResultDialog::ask(std::string question, const std::vector<Answer>& answers) {
    message->text = std::move(question);
    if (buttonParent->ChildCount() == 0) makeButtons(answers.size());
    for (int index = 0; const Answer& answer : answers) {
        const SceneObject& button = buttonParent->Child(index++).sceneObject();
        Event<>& onClick = partOf<Button>(button).onClick;
        // The buttons are used again, so the handler of the question before must go first, or one
        // click would also choose the old answer.
        onClick.RemoveAll(this);
        onClick.Add(this, answer.choose);
        partOf<RichLabel>(button).text = answer.label;
    }
}

void MultiResultDialog::makeButtons(std::size_t count) {
    for (std::size_t index = 0; index < count; ++index) {
        // With two templates and three answers, indexes 0 and 1 are instantiated and index 2
        // throws.
        if (index >= actionButtonTemplates.size()) {
            throw ArgumentOutOfRangeException("There are more results than buttons.");
        }
        Instantiate(actionButtonTemplates[index], buttonParent);
    }
}

}  // namespace kvr::ui
