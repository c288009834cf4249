/*
 * Turns a question with two answers into something a routine can wait on. `WithMessage` stores the
 * texts, `Show` clears the old answer and writes the labels, and `ShowUntilResolved` then checks
 * `Result` frame by frame. The buttons and the back key do no more than set `Result` and let the
 * dialog go, so the waiting routine learns of the answer through that one field.
 */
#include "menus/widgets/confirm_or_cancel_dialog.h"

#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "engine/types/type.h"

namespace kvr::menus {

using namespace engine;

void ConfirmOrCancelDialog::Describe(Type<ConfirmOrCancelDialog>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("message", &ConfirmOrCancelDialog::message)
        .Field("confirmButtonLabel", &ConfirmOrCancelDialog::confirmButtonLabel)
        .Field("cancelButtonLabel", &ConfirmOrCancelDialog::cancelButtonLabel)
        .Field("messageLocKey", &ConfirmOrCancelDialog::messageLocKey)
        .Field("confirmLocKey", &ConfirmOrCancelDialog::confirmLocKey)
        .Field("cancelLocKey", &ConfirmOrCancelDialog::cancelLocKey)
        .Operation("Event_Show", &ConfirmOrCancelDialog::Event_Show)
        .Operation("Event_Confirm", &ConfirmOrCancelDialog::Event_Confirm)
        .Operation("Event_Cancel", &ConfirmOrCancelDialog::Event_Cancel);
}

ConfirmOrCancelDialog& ConfirmOrCancelDialog::WithMessage(std::string text, std::optional<std::string> confirm,
                                                          std::optional<std::string> cancel) {
    // Kept only as keys here; the labels change at the next `Show`. Captions left out overwrite
    // those of an earlier question, so they fall back to the defaults.
    messageLocKey = std::move(text);
    confirmLocKey = std::move(confirm);
    cancelLocKey = std::move(cancel);
    return *this;
}

Routine ConfirmOrCancelDialog::Show() {
    // The same dialog can be shown again, and an answer left over from last time would end the
    // wait in `ShowUntilResolved` at once.
    Result.reset();
    if (message) message->text = core::L::LocalizeIfNeeded(messageLocKey);
    if (confirmButtonLabel)
        confirmButtonLabel->text = core::L::LocalizeIfNeeded(confirmLocKey.value_or(DefaultConfirmKey));
    if (cancelButtonLabel) cancelButtonLabel->text = core::L::LocalizeIfNeeded(cancelLocKey.value_or(DefaultCancelKey));
    co_yield DialogRenderer::Show();
}

Routine ConfirmOrCancelDialog::ShowUntilResolved() {
    // Asked over a menu, it hands the top back to that menu once answered, so that the menu's back key works again.
    standOverTop();
    co_yield Show();
    // A dialog that went away unanswered has been cancelled, so that the next showing's answer is not taken for it.
    while (IsAlive() && !Result) {
        if (!Visible())
            Result = false;
        else
            co_yield NextFrame;
    }
}

void ConfirmOrCancelDialog::Event_Show() {
    if (!sceneObject().ActiveSelf()) sceneObject().SetActive(true);
    commands::CommandUtil::Execute(Show());
}

void ConfirmOrCancelDialog::reactToBackKey() {
    // An answer already given stands: the back key turns only an open question into a cancelled
    // one.
    if (!Result) Result = false;
    DialogRenderer::reactToBackKey();
}

void ConfirmOrCancelDialog::answer(bool confirmed) {
    // Set before the dialog hides, because the wait takes a hidden dialog without a `Result` for a
    // cancelled one.
    Result = confirmed;
    ContinueOrHide(true);
}

}  // namespace kvr::menus
