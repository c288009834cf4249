/*
 * Asks for the password of one lobby game and then waits for what the lobby says about the join.
 * Init prepares the dialog for a game; Ok or a cancel sets the flag that the waiting side reads
 * through Done and Canceled. Ok also raises the blocking spinner, which the handlers for a join, a
 * failed join and the removal of this game lower again. The player's own join leads on to the
 * waiting room.
 */
#include "menus/friends/game_password_prompt.h"

#include "core/services/finder.h"
#include "menus/lobby/game_lobby.h"
#include "menus/lobby/waiting_room.h"

namespace kvr::menus {

using namespace engine;

void GamePasswordPromptDialog::Describe(Type<GamePasswordPromptDialog>& type) {
    type.Base<BaseGameLobbyView>()
        .Field("Title", &GamePasswordPromptDialog::Title)
        .Field("Password", &GamePasswordPromptDialog::passwordField)
        .Field("passwordInputField", &GamePasswordPromptDialog::passwordInputField)
        .Field("confirmButton", &GamePasswordPromptDialog::confirmButton)
        .Operation("Ok", &GamePasswordPromptDialog::Ok)
        .Operation("cancelDialog", &GamePasswordPromptDialog::cancelDialog)
        .Operation("Event_VerifyConfirmButton", &GamePasswordPromptDialog::Event_VerifyConfirmButton);
}

Ref<GamePasswordPromptDialog> GamePasswordPromptDialog::Init(LobbyGamePtr game, std::weak_ptr<net::KVRWebSocket> socket,
                                                             std::shared_ptr<commands::InterruptableCommand> wait) {
    // The game is copied here rather than moved, since its name is still read for the title below.
    BaseGameLobbyView::Init(game, std::move(socket));
    waitForPassInterruptable = std::move(wait);
    if (Title) Title->text = game ? game->Name.value_or("") : "";
    reset();
    if (passwordField) passwordField->SetText("");
    spinner = core::Finder::TryFind<ui::WuxSpinner>();
    // The password has just been emptied, so confirming is off until Event_VerifyConfirmButton
    // finds some text.
    if (confirmButton) confirmButton->SetInteractable(false);
    return this;
}

void GamePasswordPromptDialog::reset() {
    done = false;
    canceled = false;
}

void GamePasswordPromptDialog::Event_VerifyConfirmButton(const std::string& /*text*/) {
    // The event's own text is ignored and the field is read instead; without a field the button is
    // turned off.
    if (confirmButton) confirmButton->SetInteractable(passwordInputField && !passwordInputField->Text().empty());
}

void GamePasswordPromptDialog::Ok() {
    done = true;
    showSpinner(true);
}

void GamePasswordPromptDialog::cancelDialog() {
    // Hide and GoBack both pass through here, so closing the dialog after Ok must not turn a
    // confirmed password into a cancel.
    if (!done) canceled = true;
}

void GamePasswordPromptDialog::Hide() {
    cancelDialog();
    BaseGameLobbyView::Hide();
}

void GamePasswordPromptDialog::GoBack() {
    cancelDialog();
    BaseGameLobbyView::GoBack();
}

void GamePasswordPromptDialog::showSpinner(bool visible) const {
    if (spinner && spinner->Animator) spinner->ShowBlocking(visible);
}

bool GamePasswordPromptDialog::isThisGame(const std::optional<core::GameID>& game) const {
    // An absent id or a prompt without a game counts as no match, so callers may use gameMetadata
    // after a true result.
    return game && gameMetadata && gameMetadata->GameID == game;
}

void GamePasswordPromptDialog::HandleLobbyJoined(const online::LobbyJoined& message) {
    showSpinner(false);
    if (!message.gameSession || !isThisGame(message.gameSession->GameID) || !message.account) return;
    // Anyone's join of this game reaches the prompt; only the player's own leads into the waiting room.
    const auto me = OnlineGameMenuItem::localAccountID();
    if (!me || message.account->accountID != *me) return;
    const auto room = core::Finder::TryFind<WaitingForPlayersDialog>();
    if (!room) return;
    if (const auto lobby = core::Finder::TryFind<RankedGameSelect>()) lobby->SetLobbyView(room);
    // The player is added before the room's Init, so the waiting room starts from a list that
    // already includes them.
    gameMetadata->PlayersInGame.push_back(*message.account);
    gameMetadata->AlreadyInGame = true;
    room->Init(gameMetadata, socket);
    room->TryGoto(false);
}

void GamePasswordPromptDialog::HandleLobbyJoinFailed(const online::LobbyJoinFailed& message) {
    showSpinner(false);
    BaseGameLobbyView::HandleLobbyJoinFailed(message);
}

void GamePasswordPromptDialog::HandleLobbyGameRemoved(const online::LobbyGameRemoved& message) {
    // Only this prompt's game ends the wait; a later confirmation would otherwise raise the spinner for no join.
    if (!isThisGame(message.gameID)) return;
    showSpinner(false);
    BaseGameLobbyView::HandleLobbyGameRemoved(message);
    // The lobby sends no join for a game that is gone; its suspended wait goes with this prompt's next game.
    if (waitForPassInterruptable) waitForPassInterruptable->Interrupt();
}

}  // namespace kvr::menus
