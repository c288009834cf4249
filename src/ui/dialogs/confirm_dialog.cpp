/*
 * Fills in the texts of a message dialog and describes its acknowledging button's operation.
 */
#include "ui/dialogs/confirm_dialog.h"

#include "core/localization/l.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

void ConfirmDialog::Describe(Type<ConfirmDialog>& type) {
    type.Base<DialogRenderer>()
        .Field("title", &ConfirmDialog::title)
        .Field("message", &ConfirmDialog::message)
        .Operation("Ok", &ConfirmDialog::Ok);
}

ConfirmDialog& ConfirmDialog::WithMessage(std::string text, const std::optional<std::string>& titleText) {
    message->text = std::move(text);
    // An empty string still counts as a title; only an absent one brings in the localized default.
    if (title) title->text = titleText ? *titleText : core::L::LT(DefaultErrorTitleKey);
    return *this;
}

}  // namespace kvr::ui
