/*
 * Declares the dialog that asks for a game's password and gives the answer through
 * IGamePasswordPrompt. InitPrompt starts a question, Done and Canceled tell how it stands, and
 * Password gives the text. The overridden lobby handlers lower the spinner and, when the game is
 * removed, interrupt the wait.
 */
#pragma once

#include <memory>
#include <string>

#include "commands/failures/interruption.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/controls/button.h"
#include "engine/controls/input_field.h"
#include "menus/lobby/game_lobby_view.h"
#include "menus/lobby/ranked_game_select.h"
#include "ui/dialogs/spinner.h"

namespace kvr::menus {

/// Asks for the password of a protected lobby game before the live lobby joins it; the lobby waits for the answer.
class GamePasswordPromptDialog : public BaseGameLobbyView, public IGamePasswordPrompt {
public:
    static void Describe(engine::Type<GamePasswordPromptDialog>& type);

    using BaseGameLobbyView::Init;
    /// Returns the dialog.
    engine::Ref<GamePasswordPromptDialog> Init(LobbyGamePtr game, std::weak_ptr<net::KVRWebSocket> socket,
                                               std::shared_ptr<commands::InterruptableCommand> wait);
    // Clears the answer flags alone; Init empties the password and disables the button itself.
    void reset();
    void Ok();
    void Hide() override;
    void GoBack() override;
    void cancelDialog();
    void Event_VerifyConfirmButton(const std::string& text);

    void HandleLobbyGameRemoved(const online::LobbyGameRemoved& message) override;
    void HandleLobbyJoined(const online::LobbyJoined& message) override;
    void HandleLobbyJoinFailed(const online::LobbyJoinFailed& message) override;

    engine::Ref<BaseGameLobbyView> PromptView() override { return this; }
    void InitPrompt(LobbyGamePtr game, std::weak_ptr<net::KVRWebSocket> socket,
                    std::shared_ptr<commands::InterruptableCommand> passwordWait) override {
        Init(std::move(game), std::move(socket), std::move(passwordWait));
    }
    // True from Ok on, before the lobby has answered the join, so it does not mean that the
    // password was right.
    bool Done() const override { return done; }
    bool Canceled() const override { return canceled; }
    std::string Password() const override { return passwordField ? passwordField->Text() : ""; }

    engine::Ref<engine::RichLabel> Title;
    /// "Password" in the scene: the text that is sent.
    engine::Ref<engine::InputField> passwordField;
    // Its text decides whether confirmButton can be pressed; Password reads passwordField.
    engine::Ref<engine::InputField> passwordInputField;
    engine::Ref<engine::Button> confirmButton;

private:
    void showSpinner(bool visible) const;
    bool isThisGame(const std::optional<core::GameID>& game) const;

    // Once this is set, a cancel no longer sets the other flag.
    bool done = false;
    bool canceled = false;
    // Shared with whoever started the wait, and may be null.
    std::shared_ptr<commands::InterruptableCommand> waitForPassInterruptable;
    engine::Ref<ui::WuxSpinner> spinner;
};

}  // namespace kvr::menus
