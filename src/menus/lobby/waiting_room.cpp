/*
 * Runs the room in which a lobby game fills up. Init takes the game and resets the room, Show then
 * draws the seats and hears the socket's errors, and only after that do joins and leaves change
 * the seats; earlier ones wait in two queues that Show replays. Much follows from the player list:
 * its order gives the seats, its first entry counts as the host, and its size decides about an
 * early start and a full room. Start and leave requests go out on the lobby socket, while one lock
 * hides the buttons and refuses their actions.
 */
#include "menus/lobby/waiting_room.h"

#include <algorithm>
#include <cstdint>

#include "content/localization/label_localizers.h"
#include "core/localization/l.h"
#include "core/text/format.h"
#include "engine/events/event_system.h"
#include "engine/routines/main_thread.h"
#include "input/base/event_system_extensions.h"
#include "menus/lobby/game_lobby.h"
#include "menus/lobby/ranked_game_select.h"
#include "ui/dialogs/confirm_dialog.h"

namespace kvr::menus {

using namespace engine;

void PlayerUIElement::Describe(Type<PlayerUIElement>& type) {
    type.Field("parent", &PlayerUIElement::parent)
        .Field("nameText", &PlayerUIElement::nameText)
        .Field("animator", &PlayerUIElement::animator);
}

void WaitingForPlayersDialog::Describe(Type<WaitingForPlayersDialog>& type) {
    type.Base<BaseGameLobbyView>()
        .Field("uiSlots", &WaitingForPlayersDialog::uiSlots)
        .Field("GameTitle", &WaitingForPlayersDialog::GameTitle)
        .Field("Description", &WaitingForPlayersDialog::Description)
        .Field("Back", &WaitingForPlayersDialog::Back)
        .Field("StartGameEarly", &WaitingForPlayersDialog::StartGameEarly)
        .Field("Leave", &WaitingForPlayersDialog::Leave)
        .Field("titleIsLobbyType", &WaitingForPlayersDialog::titleIsLobbyType)
        .Field("showAIDifferent", &WaitingForPlayersDialog::showAIDifferent)
        .Operation("StartGame", &WaitingForPlayersDialog::StartGame)
        .Operation("LeaveButton", &WaitingForPlayersDialog::LeaveButton)
        .Operation("GoBack", &WaitingForPlayersDialog::GoBack);
}

void WaitingForPlayersDialog::Init(LobbyGamePtr game, std::weak_ptr<net::KVRWebSocket> lobbySocket) {
    BaseGameLobbyView::Init(std::move(game), std::move(lobbySocket));
    // A game without players has no host to name, so this class's own state stays as it was;
    // TryGoto makes the same test and goes to the error instead.
    if (!gameMetadata || gameMetadata->PlayersInGame.empty()) return;
    players.clear();
    // The room may be opened again for another game. With shown false, joins and leaves queue up
    // until Show has drawn the new seats. The queues are not emptied here; on replay ownsGame
    // drops the entries of other games.
    goingBack = preventingLobbyChanges = shown = responseWritten = false;
    isGamepad = EventSystem::Current() && input::GetCurrentModuleType(EventSystem::Current()) == "Gamepad";
    for (const PlayerUIElement& seat : uiSlots) {
        if (seat.nameText) seat.nameText->sceneObject().SetActive(true);
    }
    if (GameTitle) {
        const std::string host = gameMetadata->PlayersInGame.front().username;
        GameTitle->text = titleIsLobbyType
                              ? core::L::LT(isCasual() ? "playonline.casual.title" : "playonline.live.title")
                              : core::L::LT("playonline.availablegames.game", host);
    }
    // In a casual game Back only closes the room and Leave gives up the queue, so both are shown.
    // In other games Back itself leaves, so it carries the leave text and Leave is hidden.
    if (isCasual()) {
        setStatus("playonline.waitingInQueue");
        show(Leave, true);
        label(Back, "button.back");
    } else {
        setStatus("playonline.afterJoin");
        show(Leave, false);
        label(Back, leaveGameLocKey());
    }
    label(StartGameEarly, startGameLocKey());
    show(Back, true);
    initialized = true;
}

void WaitingForPlayersDialog::TryGoto(bool skipOnReturn) {
    if (gameMetadata && !gameMetadata->PlayersInGame.empty()) {
        if (const auto top = Top()) top->Goto(Ref<DialogRenderer>(this), skipOnReturn);
        return;
    }
    const auto error = core::Finder::FindOrThrow<ui::ErrorDialog>();
    if (const auto top = Top()) top->Goto(error);
    error->WithMessage(core::L::LT("multiplayer.matchremoved"));
    error->ThenContinueTo<RankedGameSelect>();
}

Routine WaitingForPlayersDialog::Show() {
    co_yield BaseGameLobbyView::Show();
    if (!gameMetadata) co_return;
    // This has to come before the seats are filled: addPlayer below disables Back again for a full
    // casual room and shows the start button when the local player may use it.
    if (!isGamepad) {
        if (Back) Back->SetInteractable(true);
        if (Leave) Leave->SetInteractable(true);
        show(StartGameEarly, false);
    }
    const int listed = static_cast<int>(gameMetadata->PlayersInGame.size());
    // The lobby's counts may be anything; in 64 bits their sum cannot overflow.
    const std::int64_t seatsWithComputers = std::int64_t{maxPlayers()} + std::max(gameMetadata->AIPlayerCount, 0);
    // The seats fall into four runs: listed players, open seats up to the maximum, computer
    // players, and hidden slots. With 2 listed, a maximum of 3, 1 computer player and 5 slots,
    // seats 0 and 1 get names, 2 is open, 3 is a computer player and 4 is hidden.
    for (int seat = 0; seat < static_cast<int>(uiSlots.size()); ++seat) {
        if (seat < listed) {
            addPlayer({gameMetadata->PlayersInGame[seat].accountID, gameMetadata->PlayersInGame[seat].username});
        } else if (seat < maxPlayers()) {
            openSeat(seat);
        } else if (seat < seatsWithComputers) {
            automatedSeat(seat);
        } else {
            hideSlot(seat);
        }
    }
    subscribeErrors();
    // Set before the replay, or the handlers would put each message back into its queue. Joins go
    // first so that someone who came and left in the meantime is added and then removed; the other
    // way round that player would stay in the room.
    shown = true;
    const auto joins = std::exchange(pendingJoins, {});
    for (const auto& join : joins) HandleLobbyJoined(*join);
    const auto leaves = std::exchange(pendingLeaves, {});
    for (const auto& leave : leaves) HandleLobbyLeft(*leave);
}

void WaitingForPlayersDialog::subscribeErrors() {
    const auto current = lockSocket();
    // Showing the room again on the same socket keeps the subscription it has; only another socket
    // is heard anew.
    if (!current || current == heardSocket.lock()) return;
    heardSocket = current;
    // Raised on the socket's thread: the room changes on the main thread, while it still follows that socket.
    errorSubscription = current->OnError().Subscribe([self = Ref(this), raiser = heardSocket](const std::string&) {
        Post([self, raiser] {
            const auto socket = raiser.lock();
            if (self && socket && self->lockSocket() == socket) self->handleError();
        });
    });
}

bool WaitingForPlayersDialog::HandleLobbyGameStarted(const online::LobbyGameStarted& message) {
    if (!message.gameSession) return false;
    std::optional<core::GameID> started;
    // A session whose game id cannot be read counts as another game's: the result is false and the
    // room stays unlocked.
    try {
        started = message.gameSession->GameID();
    } catch (const std::exception&) {
        return false;
    }
    if (!ownsGame(started)) return false;
    limitLobbyChanges(true);
    setStatus("playonline.gameStarting");
    return true;
}

void WaitingForPlayersDialog::HandleLobbyJoined(const online::LobbyJoined& message) {
    if (!initialized || !shown) {
        pendingJoins.push_back(std::make_shared<online::LobbyJoined>(message));
        return;
    }
    if (!message.gameSession || !ownsGame(message.gameSession->GameID) || !message.account) return;
    addPlayer({message.account->accountID, message.account->username});
}

void WaitingForPlayersDialog::HandleLobbyLeft(const online::LobbyLeft& message) {
    if (!initialized || !shown) {
        pendingLeaves.push_back(std::make_shared<online::LobbyLeft>(message));
        return;
    }
    if (!ownsGame(message.gameID) || !message.account) return;
    removePlayer(message.account->accountID);
}

void WaitingForPlayersDialog::StartGame() {
    // responseWritten is shared with SendLeave: once either request is written, neither goes out
    // again until Init clears the flag.
    if (responseWritten || !canStartGame() || preventingLobbyChanges || !socketConnected()) return;
    auto start = std::make_shared<online::StartLobbyGameEarly>();
    start->gameID = gameMetadata->GameID;
    lockSocket()->Write(start);
    responseWritten = true;
    limitLobbyChanges(true);
    setStatus("playonline.startGameEarly");
    showEmptySeatsFromPlayers(false);
}

void WaitingForPlayersDialog::SendLeave() {
    if (responseWritten || !socketConnected() || !gameMetadata) return;
    auto leave = std::make_shared<online::LeaveLobbyGame>();
    leave->gameID = gameMetadata->GameID;
    lockSocket()->Write(leave);
    responseWritten = true;
}

void WaitingForPlayersDialog::LeaveButton() {
    if (preventingLobbyChanges) return;
    // Set before the request, so that the lobby's report of this leave finds goingBack true and
    // removePlayer does not go back a second time.
    goingBack = true;
    SendLeave();
    DialogRenderer::GoBack();
}

void WaitingForPlayersDialog::GoBack() {
    if (preventingLobbyChanges) return;
    // In a casual game going back keeps the player in its queue; only the leave button leaves it.
    if (!isCasual()) SendLeave();
    goingBack = true;
    DialogRenderer::GoBack();
}

// A repeated join adds no second entry, but the buttons are still updated. The local player is
// counted even before their own join arrives: with a maximum of 4 and three others listed, the
// count is 4 and the room locks as full.
void WaitingForPlayersDialog::addPlayer(const net::AccountIDUsername& player) {
    if (std::ranges::none_of(players, [&](const auto& each) { return each.accountID == player.accountID; })) {
        players.push_back(player);
        fillPlayerSeat(static_cast<int>(players.size()) - 1, player);
    }
    const int count = playersWithLocal();
    updateCasualBack();
    if (count < maxPlayers()) {
        show(StartGameEarly, canStartGame());
    } else {
        limitLobbyChanges(true);
    }
}

int WaitingForPlayersDialog::playersWithLocal() const {
    const bool localIn = std::ranges::any_of(players, [&](const auto& each) { return isLocal(each.accountID); });
    return static_cast<int>(players.size()) + (localIn ? 0 : 1);
}

void WaitingForPlayersDialog::updateCasualBack() {
    if (isCasual() && Back) Back->SetInteractable(playersWithLocal() < maxPlayers());
}

void WaitingForPlayersDialog::removePlayer(const core::AccountID& account) {
    limitLobbyChanges(false);
    const auto found = std::ranges::find(players, account, &net::AccountIDUsername::accountID);
    if (found != players.end()) {
        const int removed = static_cast<int>(found - players.begin());
        const int filled = static_cast<int>(players.size());
        players.erase(found);
        // Names move down one seat, as the list does. With A, B and C in seats 0 to 2, B's leave
        // gives removed 1 and filled 3: C's name goes to seat 1, and seat 2 opens.
        for (int seat = removed; seat + 1 < filled && hasSeat(seat + 1); ++seat) {
            if (uiSlots[seat].nameText && uiSlots[seat + 1].nameText) {
                uiSlots[seat].nameText->text = uiSlots[seat + 1].nameText->text;
            }
        }
        openSeat(filled - 1);
    }
    // Back shows again but stays as the last join left it: the leave button and the back key are the ways out.
    show(StartGameEarly, canStartGame());
    if (!goingBack && isLocal(account)) DialogRenderer::GoBack();
}

// Locking hides the three buttons and sets the flag that StartGame, LeaveButton and GoBack test,
// so calls that come from elsewhere are refused too. Unlocking does not show them all: the start
// still needs canStartGame, and Leave a casual game.
void WaitingForPlayersDialog::limitLobbyChanges(bool locked) {
    preventingLobbyChanges = locked;
    show(StartGameEarly, !locked && canStartGame());
    show(Leave, !locked && isCasual());
    show(Back, !locked);
}

void WaitingForPlayersDialog::fillPlayerSeat(int seat, const net::AccountIDUsername& player) {
    // A player beyond the seats stays in the room without being drawn.
    if (!hasSeat(seat)) return;
    activateSeat(seat);
    if (uiSlots[seat].nameText) uiSlots[seat].nameText->text = player.username;
    setAnimatorStateJoined(seat, false);
    const auto current = lockSocket();
    // Only the local player's own client reports a symbol, the seat number as text: seat 2 sends
    // "2". gameMetadata is not tested here, since addPlayer is reached only once the room has a
    // game.
    if (!isLocal(player.accountID) || !current || current->Disposed()) return;
    auto symbol = std::make_shared<online::UpdateLobbyGamePlayerMetadata>();
    symbol->gameID = gameMetadata->GameID;
    symbol->metadata = {{"playerSymbol", getPlayerSymbolString(seat)}};
    current->Write(symbol);
}

void WaitingForPlayersDialog::openSeat(int seat) {
    if (!hasSeat(seat)) return;
    activateSeat(seat);
    if (uiSlots[seat].nameText) uiSlots[seat].nameText->text = core::L::LT("playonline.waitingForPlayers");
    setAnimatorStateLeft(seat);
}

void WaitingForPlayersDialog::automatedSeat(int seat) {
    if (!hasSeat(seat)) return;
    activateSeat(seat);
    if (uiSlots[seat].nameText) uiSlots[seat].nameText->text = core::L::LT(aiPlayerLocKey());
    setAnimatorStateJoined(seat, true);
}

// The seat must exist: the index is not checked here or in the two animator setters, so their
// callers test hasSeat first.
void WaitingForPlayersDialog::activateSeat(int seat) {
    const PlayerUIElement& element = uiSlots[seat];
    if (element.parent && !element.parent->ActiveSelf()) element.parent->SetActive(true);
}

void WaitingForPlayersDialog::hideSlot(int seat) {
    if (!hasSeat(seat)) return;
    const PlayerUIElement& element = uiSlots[seat];
    if (element.animator) {
        for (const char* flag : {"Visible", "HasPlayer", "HasAI"}) element.animator->SetBool(flag, false);
    } else if (element.nameText) {
        if (const auto parent = element.nameText->transform().Parent()) parent->sceneObject().SetActive(false);
    }
}

std::string WaitingForPlayersDialog::getPlayerSymbolString(int seat) const {
    return core::Format("{0}", seat);
}

void WaitingForPlayersDialog::setAnimatorStateJoined(int seat, bool isAI) {
    const Ref<Animator>& animator = uiSlots[seat].animator;
    if (!animator) return;
    animator->SetBool("Visible", true);
    animator->SetBool("HasPlayer", true);
    if (showAIDifferent) animator->SetBool("HasAI", isAI);
}

void WaitingForPlayersDialog::setAnimatorStateLeft(int seat) {
    const Ref<Animator>& animator = uiSlots[seat].animator;
    if (!animator) return;
    animator->SetBool("Visible", true);
    animator->SetBool("HasPlayer", false);
    animator->SetBool("HasAI", false);
}

void WaitingForPlayersDialog::showEmptySeatsFromPlayers(bool open) {
    // Covers just the seats that still wait for a player: with 2 players, a maximum of 4 and 6
    // slots these are 2 and 3, and computer players behind them stay as they are.
    for (int seat = static_cast<int>(players.size()); seat < maxPlayers() && hasSeat(seat); ++seat) {
        open ? openSeat(seat) : hideSlot(seat);
    }
}

void WaitingForPlayersDialog::handleError() {
    limitLobbyChanges(false);
    showEmptySeatsFromPlayers(true);
}

bool WaitingForPlayersDialog::isCasual() const {
    return gameMetadata && gameMetadata->MatchType == "Casual";
}

int WaitingForPlayersDialog::maxPlayers() const {
    return gameMetadata ? gameMetadata->MaximumPlayerSessionCount : 0;
}

bool WaitingForPlayersDialog::isLocal(const core::AccountID& account) const {
    return OnlineGameMenuItem::localAccountID() == account;
}

// The first player counts as the host. Erasing keeps the order, so if the host leaves, the next
// player moves to the front and may start once two are there.
bool WaitingForPlayersDialog::canStartGame() const {
    return players.size() >= 2 && isLocal(players.front().accountID);
}

bool WaitingForPlayersDialog::socketConnected() const {
    const auto current = lockSocket();
    return current && !current->Disposed() && current->IsConnected();
}

bool WaitingForPlayersDialog::ownsGame(const std::optional<core::GameID>& game) const {
    return gameMetadata && game && gameMetadata->GameID == game;
}

void WaitingForPlayersDialog::setStatus(const std::string& key) {
    if (Description) Description->text = core::L::LT(key);
}

void WaitingForPlayersDialog::label(const Ref<Button>& button, const std::string& key) {
    if (!button) return;
    // Hidden buttons are labelled too, so the search has to take in inactive objects.
    const auto text = button->sceneObject().GetComponentInChildren<RichLabel>(Inactive::Include);
    if (!text) return;
    // A label that localizes itself keeps the key, and shows it again in another language.
    if (const auto localizer = text->sceneObject().GetComponent<content::RichTextLocalizer>()) {
        localizer->SetLocKey(key);
    } else {
        text->text = core::L::LT(key);
    }
}

void WaitingForPlayersDialog::show(const Ref<Button>& button, bool visible) {
    if (button) button->sceneObject().SetActive(visible);
}

}  // namespace kvr::menus
