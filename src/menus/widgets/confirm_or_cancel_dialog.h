#pragma once

#include <optional>
#include <string>

#include "engine/canvas/graphics/rich_label.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

/// A question with two answers, which a routine awaits:
///
///     auto dialog = core::Finder::FindOrThrow<ConfirmOrCancelDialog>();
///     dialog->WithMessage("continue.resign.confirm");
///     co_yield dialog->ShowUntilResolved();
///     if (*dialog->Result) ...
///
/// Closed without an answer, by the back key or by another dialog, it counts as cancelled.
class ConfirmOrCancelDialog : public ui::DialogRenderer, public ui::IInterstitial {
public:
    static constexpr const char* DefaultConfirmKey = "confirm";
    static constexpr const char* DefaultCancelKey = "cancel";

    static void Describe(engine::Type<ConfirmOrCancelDialog>& type);

    /// The message is a key or a plain text; captions that are none take the defaults.
    ConfirmOrCancelDialog& WithMessage(std::string message, std::optional<std::string> confirm = std::nullopt,
                                       std::optional<std::string> cancel = std::nullopt);

    engine::Routine Show() override;
    /// Ends once the player has answered.
    engine::Routine ShowUntilResolved();

    void Event_Show();
    void Event_Confirm() { answer(true); }
    void Event_Cancel() { answer(false); }

    /// None while open.
    std::optional<bool> Result;

    engine::Ref<engine::RichLabel> message;
    engine::Ref<engine::RichLabel> confirmButtonLabel;
    engine::Ref<engine::RichLabel> cancelButtonLabel;
    std::string messageLocKey;
    std::optional<std::string> confirmLocKey;
    std::optional<std::string> cancelLocKey;

protected:
    void reactToBackKey() override;

private:
    void answer(bool confirmed);
};

}  // namespace kvr::menus
