/*
 * Handles the news that reaches a view of one lobby game: failures lead the player back to the
 * live lobby, and a turn or match announced for that game starts its turn at once. Init stores the
 * metadata and a weak socket before the handlers need them. Removals, ready turns and found
 * matches pass the concerns filter, so those for another game or for a hidden view are dropped;
 * join failures are shown without that check.
 */
#include "menus/lobby/game_lobby_view.h"

#include "commands/chains/outcomes.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "match/roads/play_turn_commands.h"
#include "menus/lobby/ranked_game_select.h"
#include "online/matchmaking/play_queue.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/spinner.h"

namespace kvr::menus {

using namespace engine;

void BaseGameLobbyView::Describe(Type<BaseGameLobbyView>& type) {
    type.Base<ui::DialogRenderer>().Field("client", &BaseGameLobbyView::client);
}

void BaseGameLobbyView::Init(LobbyGamePtr game, std::weak_ptr<net::KVRWebSocket> lobbySocket) {
    gameMetadata = std::move(game);
    socket = std::move(lobbySocket);
}

void BaseGameLobbyView::TryGoto(bool) {
    if (const auto top = Top()) top->Goto(Ref<DialogRenderer>(this));
}

bool BaseGameLobbyView::isGameEmpty() const {
    return gameMetadata && gameMetadata->PlayersInGame.empty();
}

void BaseGameLobbyView::HandleJoinFailure() {
    showErrorThenLobby(core::L::LT("playonline.joinFailed"));
}

void BaseGameLobbyView::HandleLobbyJoinFailed(const online::LobbyJoinFailed& message) {
    showErrorThenLobby(core::L::LT(message.message.value_or("")));
}

void BaseGameLobbyView::HandleLobbyGameRemoved(const online::LobbyGameRemoved& message) {
    if (concerns(message.gameID)) showErrorThenLobby(core::L::LT("multiplayer.matchremoved"));
}

bool BaseGameLobbyView::ReceivedPBMTurnReady(const net::PBMTurnReady& message) {
    // An absent id fails this test too, so the dereference below has a value.
    if (!concerns(message.GameID)) return false;
    startTurn(*message.GameID);
    return true;
}

bool BaseGameLobbyView::ReceivedPBMMatchFound(const net::PBMMatchFound& message) {
    if (!concerns(message.GameID)) return false;
    // The queue service is optional: without one, the turn still starts.
    if (const auto queue = core::Finder::TryFind<online::PlayQueue>()) queue->SetTurnPlayed(*message.GameID);
    startTurn(*message.GameID);
    return true;
}

bool BaseGameLobbyView::concerns(const std::optional<core::GameID>& game) const {
    // The pointer is tested before its GameID is read, and an absent incoming id is refused first,
    // since two absent ids would compare equal.
    return gameMetadata && game && gameMetadata->GameID == game && IsVisible();
}

void BaseGameLobbyView::startTurn(const core::GameID& game) {
    commands::CommandUtil::Execute(std::make_shared<match::PlayAsyncTurnCommand>(game, client, 0) |
                                   commands::OrElse([](const core::ErrorInfo&) {}) |
                                   ui::WithSpinner(ui::WuxSpinner::Type::Blocking));
}

void BaseGameLobbyView::showErrorThenLobby(const std::string& text) {
    const auto error = core::Finder::FindOrThrow<ui::ErrorDialog>();
    Goto(error, true);
    error->WithMessage(text, core::L::LT(ui::ConfirmDialog::DefaultErrorTitleKey));
    const auto lobby = core::Finder::TryFind<RankedGameSelect>();
    // Without a live lobby the error still shows, but nothing follows it and this view is not
    // hidden here.
    if (!lobby) return;
    error->ThenContinueTo(lobby, [self = Ref(this)] {
        if (self) self->Hide();
    });
}

}  // namespace kvr::menus
