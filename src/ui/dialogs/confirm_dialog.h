#pragma once

#include <optional>
#include <string>

#include "engine/canvas/graphics/rich_label.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::ui {

/// A message with a button that acknowledges it.
class ConfirmDialog : public DialogRenderer, public IInterstitial {
public:
    static constexpr const char* DefaultErrorTitleKey = "error";

    static void Describe(engine::Type<ConfirmDialog>& type);

    /// Both texts are shown as they are; without a title it is that of an error.
    ConfirmDialog& WithMessage(std::string text, const std::optional<std::string>& titleText = {});
    void Ok() { ContinueOrHide(false); }

    /// May be absent.
    engine::Ref<engine::RichLabel> title;
    engine::Ref<engine::RichLabel> message;

protected:
    ConfirmDialog() = default;
};

class OkDialog : public ConfirmDialog {};

class ErrorDialog : public ConfirmDialog {};

}  // namespace kvr::ui
