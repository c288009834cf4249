/*
 * Runs the live lobby screen: it opens a web socket, registers the player, keeps a row per pending
 * game in step with the incoming messages, and joins games, asking for a password where one is
 * set. openConnection starts three routines tied to its socket by a weak pointer: connectWait
 * times the attempt, messageLoop passes messages from the inbox to Handle, and gameListWait blocks
 * the screen until the list arrives. Each ends once that socket is no longer the current one.
 * disposeSocket is the shared way out and has to run before another socket is opened.
 */
#include "menus/lobby/ranked_game_select.h"

#include <algorithm>
#include <chrono>

#include "app/preferences/prefs.h"
#include "commands/chains/outcomes.h"
#include "commands/chains/wrappers.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/platform/client_version.h"
#include "core/text/format.h"
#include "core/text/to_text.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/routines/main_thread.h"
#include "engine/scene/instantiate.h"
#include "engine/time/time.h"
#include "match/online/live_match_join.h"
#include "menus/lobby/game_lobby.h"
#include "menus/lobby/waiting_room.h"
#include "menus/progress/level_util.h"
#include "net/account/account_provider.h"
#include "net/analytics/analytics_message.h"
#include "net/analytics/analytics_singleton.h"
#include "online/matchmaking/casual_game_select.h"
#include "online/platform/online_tls.h"
#include "online/platform/platform_provider.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/spinner.h"

namespace kvr::menus {

using namespace engine;
using app::Prefs;
using online::KVRPendingGameMetadata;

namespace {

bool reachable() {
    return Application::Reachability() != NetworkReachability::NotReachable;
}

/// A lobby message that lacks what it is about.
void passOver(const std::string& what) {
    Log::Warning("[RankedGameSelect] Passing over " + what + ".");
}

// Sends one lobby event to analytics. The fields depend on the event name: LobbyGameClose carries
// no account_id, and LobbyGameJoin puts host_id before game_id while the others put it last.
// Absent ids keep their key and pass an empty optional as the value.
void record(const char* event, const KVRPendingGameMetadata& game, const std::optional<core::AccountID>& account) {
    const std::string name = event;
    const bool withAccount = name != "LobbyGameClose";
    Value::Map data;
    if (withAccount) data.Add("account_id", Value::Of(account ? std::optional(account->ToString()) : std::nullopt));
    data.Add("occurred", Time::LocalMilliseconds());
    data.Add("environment", Value::Of(Prefs::Get().Environment.Get()));
    const auto host = Value::Of(game.CreatorID ? std::optional(game.CreatorID->ToString()) : std::nullopt);
    if (name == "LobbyGameJoin") data.Add("host_id", host);
    data.Add("game_id", Value::Of(game.GameID ? std::optional(game.GameID->ToString()) : std::nullopt));
    data.Add("game_Type", Value::Of(game.MatchType));
    data.Add("is_public", !game.HasPassword);
    if (name != "LobbyGameJoin") data.Add("host_id", host);
    net::AnalyticsSingleton::getManager().logAnalyticsMessage(
        std::make_shared<net::ClientAnalyticsMessage>(name, data));
}

}  // namespace

void RankedGameSelect::Describe(Type<RankedGameSelect>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("client", &RankedGameSelect::client)
        .Field("listContainer", &RankedGameSelect::listContainer)
        .Field("rowTemplate", &RankedGameSelect::rowTemplate)
        .Field("scrollView", &RankedGameSelect::scrollView)
        .Field("noAvailableGames", &RankedGameSelect::noAvailableGames)
        .Field("gameLobby", &RankedGameSelect::gameLobby)
        .Field("createGameDialog", &RankedGameSelect::createGameDialog)
        .Field("seatsDialog", &RankedGameSelect::seatsDialog)
        .Operation("CreateGame", &RankedGameSelect::CreateGame)
        .Operation("CreateGameBySeats", &RankedGameSelect::CreateGameBySeats)
        .Operation("JoinQueue", &RankedGameSelect::JoinQueue)
        .Operation("LeaveQueue", &RankedGameSelect::LeaveQueue)
        .Operation("OpenCasualQueue", &RankedGameSelect::OpenCasualQueue)
        .Operation("ReactToBackKey", &RankedGameSelect::ReactToBackKey);
}

Routine RankedGameSelect::Show() {
    if (gameLobby) {
        gameLobby->SetCurrentView(GameLobby::LiveGameScreen);
        co_yield gameLobby->Show();
    }
    if (noAvailableGames) noAvailableGames->SetActive(false);
    if (!reachable()) {
        showConnectionError();
        showNotMade();
        co_return;
    }
    // Each show starts with the full number of attempts; connectWait adds one per attempt.
    connectAttempts = 0;
    co_yield DialogRenderer::Show();
    if (!socket) openConnection();
    // While this is false, the ping thread does not report a failed ping as a lost link.
    link->connectionActive = true;
    co_yield NextFrame;
    scrollToStart();
    const auto levels = core::Finder::TryFind<LevelUtil>();
    const auto level = levels ? levels->GetCurrentLevel() : std::nullopt;
    // -1 when no level is known; opened sends the value along with the registration.
    accountLevel = level ? level->Level : -1;
    updateNoGames();
}

void RankedGameSelect::Hide() {
    endConnection();
    // Hidden for good, as a dialog: else a Back or another tab would leave the emptied list standing, open to the
    // back key, the menu alert and the other tab, which read the view model.
    DialogRenderer::Hide();
}

// Drops the connection together with what it filled. The list flag has to be cleared as well: left
// true, it would end the next connection's gameListWait at once, before any list had come.
void RankedGameSelect::endConnection() {
    disposeSocket();
    if (noAvailableGames) noAvailableGames->SetActive(false);
    destroyRows();
    gameListInitialized = false;
    link->connectionActive = false;
}

void RankedGameSelect::OnDisable() {
    disposeSocket();
}

void RankedGameSelect::OnDestroy() {
    disposeSocket();
    DialogRenderer::OnDestroy();
}

void RankedGameSelect::reactToBackKey() {
    if (gameLobby) gameLobby->ReactToBackKey();
}

void RankedGameSelect::GetClientLobbyGames(const std::string& clientCode) {
    // The client is part of the socket's address, so a different one needs a new connection, while
    // the same one leaves the current connection alone.
    if (clientCode == client) return;
    client = clientCode;
    disposeSocket();
    openConnection();
    // openConnection leaves the socket null when the client is empty, hence the test.
    if (socket) socket->Write(std::make_shared<online::GetLobbyGames>());
}

void RankedGameSelect::HandleGetLobbyGames() {
    if (socket) socket->Write(std::make_shared<online::GetLobbyGames>());
}

void RankedGameSelect::CreateGame() {
    openCreateDialog(createGameDialog);
}

void RankedGameSelect::CreateGameBySeats() {
    openCreateDialog(seatsDialog);
}

void RankedGameSelect::openCreateDialog(const Ref<ui::DialogRenderer>& dialog) {
    if (!dialog) {
        Log::Error("[RankedGameSelect] No create dialog to open.");
        return;
    }
    // The dialog gets the socket current at this moment, before it opens. One that is not a lobby
    // game creator is opened without it.
    if (const auto creator = dialog.As<ILobbyGameCreator>()) creator->SetSocket(socket);
    Goto(dialog);
}

void RankedGameSelect::OpenCasualQueue() {
    const auto casual = core::Finder::TryFind<online::CasualGameSelect>();
    if (!casual) {
        Log::Error("[RankedGameSelect] No casual queue to open.");
        return;
    }
    if (!casual->Visible()) Push<online::CasualGameSelect>();
}

void RankedGameSelect::JoinQueue(online::QueueName queue) {
    const auto queues = core::Finder::TryFind<online::PlayQueue>();
    if (queues) {
        // The queue shows as joined at once; should the service refuse, the player hears so rather than nothing.
        queueRefusal = queues->OnQueueRefused.Subscribe([self = Ref(this)](const std::string&) {
            if (self) self->Push<ui::ErrorDialog>()->WithMessage(core::L::LT(QueueFailedKey));
        });
        // Requested only after subscribing, so that a refusal raised during the request itself is
        // heard.
        queues->RequestQueueMatch({}, queue, {});
    }
    // Without a matchmaking service the request goes nowhere.
    if (!queues || !queues->ContainsQueue(core::ToText(queue)))
        Push<ui::ErrorDialog>()->WithMessage(core::L::LT(QueueUnavailableKey));
}

void RankedGameSelect::LeaveQueue(const std::string& queue) {
    if (const auto queues = core::Finder::TryFind<online::PlayQueue>()) queues->RequestLeaveQueue(queue);
    GoBack();
}

// Answers from the rows now listed, without asking the service: a game whose row has not been
// added yet does not count, and a player who is not signed in has none.
bool RankedGameSelect::HasAlreadyPendingCasualGame() {
    const auto me = signedInAccount();
    if (!me) return false;
    return std::ranges::any_of(
        rows, [&](const auto& entry) { return entry.second && entry.second->IsCasualGameCreatedByAccount(me); });
}

bool RankedGameSelect::ReceivedPBMTurnReady(const net::PBMTurnReady& message) {
    // Also false when no lobby view is set, so the caller knows that the turn was not started
    // here.
    return currentLobbyView && currentLobbyView->ReceivedPBMTurnReady(message);
}

bool RankedGameSelect::ReceivedPBMMatchFound(const net::PBMMatchFound& message) {
    return currentLobbyView && currentLobbyView->ReceivedPBMMatchFound(message);
}

// A first join: it differs from ReJoinOnlineMatch in the false flag and in a fixed 0 where that
// one passes the caller's retries.
commands::FailableCommandPtr RankedGameSelect::JoinOnlineMatch(std::shared_ptr<net::KVRGameSession> gameSession,
                                                               const std::string& scenario) {
    return std::make_shared<match::JoinOnlineMatchCommand>(std::move(gameSession), false, scenario, 0);
}

commands::FailableCommandPtr RankedGameSelect::ReJoinOnlineMatch(std::shared_ptr<net::KVRGameSession> gameSession,
                                                                 int retries, const std::string& scenario) {
    return std::make_shared<match::JoinOnlineMatchCommand>(std::move(gameSession), true, scenario, retries);
}

commands::FailableCommandPtr RankedGameSelect::ReconnectToLiveMatch(
    std::shared_ptr<net::KVRPlayerSession> playerSession, const std::string& scenario) {
    return std::make_shared<match::ReconnectToLiveMatchCommand>(std::move(playerSession), scenario);
}

std::size_t RankedGameSelect::PendingMessages() const {
    return inbox->Count();
}

// Expects no open socket: Show tests for one and GetClientLobbyGames disposes it first.
// Overwriting a live one would skip its Dispose and leave its subscriptions in socketEvents beside
// the new ones.
void RankedGameSelect::openConnection() {
    if (client.empty()) {
        Log::Warning("[RankedGameSelect] Must set a client before the socket can connect");
        return;
    }
    // Float seconds become whole milliseconds, with any remainder cut off: 2.5 seconds would give
    // 2500.
    constexpr auto connectLimit =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<float>(ConnectTimeout));
    socket = std::make_shared<net::KVRWebSocket>(Prefs::Get().LobbyURL.Get().value_or("") + client,
                                                 online::OnlineTls::SocketOptions(connectLimit));
    link->SetSocket(socket);
    // Weak, so that neither the handlers nor the routines below keep the socket alive once it has
    // been dropped; isCurrent tells them whether it still counts.
    const Weak raiser = socket;
    const Ref<RankedGameSelect> self(this);
    // The socket raises these on its own threads; they run on the main thread, and only for the socket that raised
    // them.
    socketEvents.push_back(socket->OnOpen().Subscribe([self, raiser] {
        Post([self, raiser] {
            if (self && self->isCurrent(raiser)) self->opened();
        });
    }));
    socketEvents.push_back(socket->OnClose().Subscribe([self, raiser](WebSocketCloseCode code) {
        Post([self, raiser, code] {
            if (self && self->isCurrent(raiser)) self->closed(code);
        });
    }));
    // An error changes nothing by itself; the routines act on a lost link, a failed attempt or a
    // missing list instead.
    socketEvents.push_back(socket->OnError().Subscribe([](const std::string&) {}));
    socketEvents.push_back(inbox->Listen(*socket));
    // Connects only after the subscriptions are in place, so that no open, close or message comes
    // before its handler.
    socket->Connect();
    // connectWait goes first because it sets connectStopwatch. messageLoop would take an unset
    // stopwatch on an unconnected socket for a finished attempt and reconnect.
    commands::CommandUtil::Execute(connectWait(raiser));
    commands::CommandUtil::Execute(messageLoop(raiser));
    commands::CommandUtil::Execute(SequencePtr(gameListWait(raiser)) | ui::WithSpinner(ui::WuxSpinner::Type::Blocking));
}

// May be called repeatedly, as Hide, OnDisable and OnDestroy can follow one another: without a
// socket it only ends the ping.
void RankedGameSelect::disposeSocket() {
    // The ping thread ends first: it must never hold the last share of the socket.
    ping.reset();
    if (!socket) return;
    // The member is null before the teardown goes on, so isCurrent already fails for anything that
    // runs meanwhile. The local share keeps the object alive until Dispose has returned.
    const std::shared_ptr<net::KVRWebSocket> dropped = std::exchange(socket, nullptr);
    link->SetSocket(nullptr);
    // The subscriptions go before Dispose, so that a close it raises finds no handler here.
    socketEvents.clear();
    inbox->Drop();
    dropped->Dispose();
    connectStopwatch.reset();
    // Cleared only after the ping thread was joined above; a late report from it could otherwise
    // mark the next connection as lost.
    link->receivedDisconnect = false;
}

bool RankedGameSelect::isCurrent(const Weak& raiser) const {
    const auto locked = raiser.lock();
    // An expired raiser locks to null, which would equal a null socket, so the first test keeps a
    // dropped connection from passing as current.
    return locked && locked == socket;
}

void RankedGameSelect::opened() {
    // Destroyed before the new one is made, which joins the old thread; assigning alone would
    // build the second while the first still ran on the same link.
    ping.reset();
    ping = std::make_unique<LobbyPing>(link, std::chrono::milliseconds(PING_DELAY));
    // A successful open gives later reconnects the full number of attempts again.
    connectAttempts = 0;
    auto registration = std::make_shared<online::RegisterLobbyUser>();
    if (const auto token = online::PlatformProvider::Token()) registration->token = *token;
    registration->metadata = {{"AccountLevel", std::to_string(accountLevel)},
                              {"clientVersion", core::ClientVersion::Version()},
                              {"clientPlatform", Application::PlatformName()}};
    // The answer, LobbyUserRegistered, is what makes Handle ask for the game list.
    socket->Write(registration);
}

// An abnormal close marks the link as lost, and messageLoop then gives up. After any other code
// the loop finds the socket unconnected and tries to reconnect.
void RankedGameSelect::closed(WebSocketCloseCode code) {
    ping.reset();
    if (code == WebSocketCloseCode::Abnormal) link->receivedDisconnect = true;
}

// Needs an error dialog in the scene, as FindOrThrow throws without one. It opens from the dialog
// on top or, when there is none, by running its own Show, and continues to the default dialog
// rather than to this screen.
void RankedGameSelect::showConnectionError() {
    if (gameLobby) gameLobby->Hide();
    const auto top = Top();
    const auto error = core::Finder::FindOrThrow<ui::ErrorDialog>();
    if (top) {
        top->Goto(error);
    } else {
        commands::CommandUtil::Execute(error->Show());
    }
    error->WithMessage(core::L::LT(ConnectFailedKey));
    error->ThenContinueTo<ui::DefaultDialogRenderer>();
}

// Times one attempt, ending when the socket connects, is replaced or runs out of time. While
// connectStopwatch is set, messageLoop leaves an unconnected socket alone.
Routine RankedGameSelect::connectWait(Weak mine) {
    ++connectAttempts;
    const float started = Time::Unscaled();
    connectStopwatch = started;
    while (Time::Unscaled() - started < ConnectTimeout && isCurrent(mine) && !socket->IsConnected()) {
        Time::WakeAtUnscaled(started + ConnectTimeout);
        co_yield NextFrame;
    }
    // If the socket was replaced meanwhile, the stopwatch may belong to the next connection's wait
    // and must stay as it is.
    if (isCurrent(mine)) connectStopwatch.reset();
}

// Takes at most one message per pass and then sleeps for ParseInterval, so ten waiting messages
// need ten passes. It also judges the connection, before and after each message.
Routine RankedGameSelect::messageLoop(Weak mine) {
    while (isCurrent(mine)) {
        if (!reachable() || (!connectStopwatch && !socket->IsConnected())) {
            // connectWait has already counted the first attempt. With a limit of 3 and a socket
            // that never opens, the count goes 1, 2, 3 over the first try and two reconnects, and
            // the next pass gives up. An unreachable network ends it at once, whatever the count.
            if (!reachable() || connectAttempts >= maxConnectAttempts) {
                disposeSocket();
                showConnectionError();
                co_return;
            }
            socket->Reconnect();
            // Timed beside this loop, as the first attempt was: the loop goes on taking messages and hears a lost link.
            commands::CommandUtil::Execute(connectWait(mine));
        }
        // Handled outside the inbox's lock: a handler may drop the socket.
        if (const auto message = inbox->Take()) Handle(message);
        // The handler may have dropped or replaced the socket, and the lost-link flag read next
        // would then concern another connection.
        if (!isCurrent(mine)) co_return;
        // A lost link (close code 1006) ends the connection once the message taken with it is handled.
        if (link->receivedDisconnect) {
            disposeSocket();
            showConnectionError();
            co_return;
        }
        co_yield WaitForRealSeconds{ParseInterval};
    }
}

Routine RankedGameSelect::gameListWait(Weak mine) {
    // Counted from the start of the connection, so time spent connecting uses up part of
    // GameListTimeout. Show opens the connection only once the dialog is shown; on a hidden screen
    // this loop would end at once and the last test would dispose the new socket.
    const float started = Time::Unscaled();
    // Its spinner covers the screen, so the wait ends with the lobby's show: a message that took the lobby's place,
    // such as a lost session's, is answered at once.
    while (isCurrent(mine) && !gameListInitialized && Visible()) {
        // A lobby that registers and stays silent would block the screen for good.
        if (Time::Unscaled() - started >= GameListTimeout) {
            Log::Warning("[RankedGameSelect] No game list came; dropping the connection.");
            disposeSocket();
            showConnectionError();
            co_return;
        }
        Time::WakeAtUnscaled(started + GameListTimeout);
        co_yield NextFrame;
    }
    // Left before its list came, as when a lost session's alert takes its place, the lobby drops its connection, so
    // that its next show opens one afresh with the sign-in of then.
    if (isCurrent(mine) && !gameListInitialized) disposeSocket();
}

// Tries the known message types in turn and stops at the first match; a null message or an unknown
// type is ignored. Runs on messageLoop's pass, which checks afterwards whether the socket
// survived.
void RankedGameSelect::Handle(const std::shared_ptr<net::NetworkMessageEvent>& message) {
    if (!message) return;
    const net::NetworkMessageEvent& event = *message;
    if (dynamic_cast<const online::LobbyUserRegistered*>(&event)) return HandleGetLobbyGames();
    if (const auto* list = dynamic_cast<const online::LobbyGameList*>(&event)) return gameList(list->games);
    if (const auto* all = dynamic_cast<const online::AllLobbyGameList*>(&event)) return gameList(all->games);
    if (const auto* added = dynamic_cast<const online::LobbyGameAdded*>(&event)) return gameAdded(*added);
    if (const auto* joined = dynamic_cast<const online::LobbyJoined*>(&event)) return playerJoined(*joined);
    if (const auto* left = dynamic_cast<const online::LobbyLeft*>(&event)) return playerLeft(*left);
    if (const auto* started = dynamic_cast<const online::LobbyGameStarted*>(&event)) return gameStarted(*started);
    if (const auto* removed = dynamic_cast<const online::LobbyGameRemoved*>(&event)) return gameRemoved(*removed);
    if (const auto* failed = dynamic_cast<const online::LobbyJoinFailed*>(&event)) {
        if (currentLobbyView) currentLobbyView->HandleLobbyJoinFailed(*failed);
    }
}

void RankedGameSelect::gameList(const std::vector<KVRPendingGameMetadata>& games) {
    // Set for an empty list too, since it is the arrival that ends gameListWait and its blocking
    // spinner.
    gameListInitialized = true;
    // Pointers into the caller's list, which outlives this call; addRow copies what a row keeps.
    std::vector<const KVRPendingGameMetadata*> ordered;
    for (const auto& game : games) ordered.push_back(&game);
    const auto me = signedInAccount();
    // Moves the player's own games to the front and keeps the received order within both groups:
    // for A, B, C with the player in C, the rows are added as C, A, B.
    std::ranges::stable_partition(ordered,
                                  [&](const KVRPendingGameMetadata* game) { return me && game->IsPlayerInGame(*me); });
    bool added = false;
    for (const KVRPendingGameMetadata* game : ordered) {
        if (!game->GameID) passOver("a listed game without an id");
        // An id that already has a row is skipped, so a repeated list, or a game announced earlier
        // by LobbyGameAdded, gives no second row.
        if (!game->GameID || rows.contains(*game->GameID)) continue;
        if (addRow(*game)) added = true;
    }
    if (added) scrollToStart();
    updateNoGames();
}

void RankedGameSelect::gameAdded(const online::LobbyGameAdded& message) {
    if (!message.gameSession || !message.gameSession->GameID) return passOver("an added game without an id");
    const KVRPendingGameMetadata& game = *message.gameSession;
    record("LobbyGameCreate", game, message.account ? std::optional(message.account->accountID) : std::nullopt);
    const auto me = signedInAccount();
    if (!rows.contains(*game.GameID)) {
        const auto row = addRow(game);
        if (row && me && game.IsPlayerInGame(*me)) row->transform().SetAsFirstSibling();
    }
    // The sign-in is tested first: with nobody signed in and no creator given, the two empty
    // optionals would compare equal.
    if (me && game.CreatorID == me) {
        // The seat-by-seat dialog hears of it only when the game came from there.
        const bool bySeats = seatsDialog && seatsDialog->Visible();
        // createGameDialog is the fallback whenever the seats dialog is not visible, even if
        // neither is open.
        if (const auto creator = (bySeats ? seatsDialog : createGameDialog).As<ILobbyGameCreator>()) {
            creator->GameCreated(std::make_shared<KVRPendingGameMetadata>(game));
        }
    }
    updateNoGames();
}

void RankedGameSelect::gameRemoved(const online::LobbyGameRemoved& message) {
    // The open view hears of it before the id is checked here, since it makes its own check of the
    // id.
    if (currentLobbyView) currentLobbyView->HandleLobbyGameRemoved(message);
    if (!message.gameID) return passOver("a removal without a game");
    const auto row = rows.find(*message.gameID);
    if (row != rows.end()) {
        if (row->second) {
            // Recorded while the row still exists, because the metadata comes from it; the message
            // itself is only asked for the id.
            if (row->second->GameSession()) record("LobbyGameClose", *row->second->GameSession(), std::nullopt);
            row->second->sceneObject().SetActive(false);
            Destroy(row->second->sceneObject());
        }
        // Erased even when the row's object is already gone, since updateNoGames judges by whether
        // the map is empty.
        rows.erase(row);
    }
    updateNoGames();
}

void RankedGameSelect::playerJoined(const online::LobbyJoined& message) {
    if (!message.gameSession) passOver("a join without a game");
    if (message.gameSession) {
        const KVRPendingGameMetadata& game = *message.gameSession;
        const auto account = message.account ? std::optional(message.account->accountID) : std::nullopt;
        record("LobbyGameJoin", game, account);
        // A game without an id or without a row skips the row changes, but the join has been
        // recorded and the view still hears of it.
        const auto row = game.GameID ? rows.find(*game.GameID) : rows.end();
        if (row != rows.end() && row->second) {
            const auto me = signedInAccount();
            // Tests the sign-in first, as two absent accounts would count as the same player.
            if (me && account == me) {
                row->second->SetAlreadyJoined(true);
                row->second->transform().SetAsFirstSibling();
            }
            // A full game's row is hidden rather than erased, so that playerLeft can show it again
            // when a seat frees up. The seats are read from the message's game, not from the row's
            // copy.
            if (!game.HasFreeSeat()) {
                row->second->sceneObject().SetActive(false);
            } else {
                row->second->PlayerJoined(message);
            }
        }
    }
    if (currentLobbyView) currentLobbyView->HandleLobbyJoined(message);
}

void RankedGameSelect::playerLeft(const online::LobbyLeft& message) {
    if (currentLobbyView) currentLobbyView->HandleLobbyLeft(message);
    if (!message.gameID) return passOver("a leave without a game");
    const auto row = message.gameID ? rows.find(*message.gameID) : rows.end();
    if (row == rows.end() || !row->second) return;
    const auto account = message.account ? std::optional(message.account->accountID) : std::nullopt;
    // A reference to the row's own pointer, so the seat check after PlayerLeft reads what the row
    // holds by then.
    const LobbyGamePtr& game = row->second->GameSession();
    if (game) record("LobbyGameDrop", *game, account);
    row->second->PlayerLeft(message);
    // Brings back a row that playerJoined hid when the game was full.
    if (game && game->HasFreeSeat()) row->second->sceneObject().SetActive(true);
    const auto me = signedInAccount();
    if (me && account == me) {
        row->second->SetAlreadyJoined(false);
        // Reverses the move to the front made when the player joined.
        row->second->transform().SetAsLastSibling();
    }
}

void RankedGameSelect::gameStarted(const online::LobbyGameStarted& message) {
    if (currentLobbyView) currentLobbyView->HandleLobbyGameStarted(message);
    if (!message.gameSession) return passOver("a start without a game session");
    // The session is copied into shared ownership, so the join command does not depend on the
    // message staying alive.
    const auto join = JoinOnlineMatch(std::make_shared<net::KVRGameSession>(*message.gameSession), "Default");
    // The view is looked up when the join fails, not now, so the failure goes to whichever lobby
    // view is set by then.
    commands::CommandUtil::Execute(join | commands::OrElse([self = Ref(this)](const core::ErrorInfo&) {
                                       if (self && self->currentLobbyView) self->currentLobbyView->HandleJoinFailure();
                                   }) |
                                   ui::WithSpinner(ui::WuxSpinner::Type::Blocking));
}

// An open game is joined and its waiting room shown without awaiting an answer; a refusal arrives
// later as LobbyJoinFailed and goes to the view that openWaitingRoom set. A game with a password
// goes through passwordRoutine first.
void RankedGameSelect::JoinGame(const LobbyGamePtr& game) {
    if (!game || !game->GameID) return;
    if (game->HasPassword) {
        const auto wait = std::make_shared<commands::InterruptableCommand>(passwordRoutine(game));
        // Stored before the command runs, because passwordRoutine locks it to hand the prompt the
        // command it is waiting in.
        passwordWait = wait;
        commands::CommandUtil::Execute(wait);
        return;
    }
    writeJoin(game, std::nullopt);
    openWaitingRoom(game);
}

// Takes the pointer by value: the coroutine resumes over later frames, when a reference to the
// caller's pointer might no longer hold.
Routine RankedGameSelect::passwordRoutine(LobbyGamePtr game) {
    const auto me = signedInAccount();
    // A player already in the game goes straight to the waiting room, with no prompt and no second
    // join request.
    if (me && game->IsPlayerInGame(*me)) {
        openWaitingRoom(game);
        co_return;
    }
    const auto prompt = core::Finder::TryFind<IGamePasswordPrompt>();
    const Ref<BaseGameLobbyView> view = prompt ? prompt->PromptView() : nullptr;
    if (!view) {
        Log::Error("[RankedGameSelect] No password prompt in the scene.");
        co_return;
    }
    if (const auto top = Top()) top->Goto(Ref<ui::DialogRenderer>(view));
    prompt->InitPrompt(game, socket, passwordWait.lock());
    // From here on a failed join or a removal of the game reaches the prompt's view through
    // currentLobbyView.
    SetLobbyView(view);
    while (prompt && !prompt->Done() && !prompt->Canceled()) co_yield NextFrame;
    // The prompt is tested again, as it may have been destroyed during the wait. A cancelled one
    // sends nothing.
    if (prompt && prompt->Done()) writeJoin(game, prompt->Password());
}

void RankedGameSelect::writeJoin(const LobbyGamePtr& game, std::optional<std::string> password) {
    // The connection may have been dropped while the player was typing a password.
    if (!socket) return;
    auto join = std::make_shared<online::JoinLobbyGame>();
    join->gameID = game->GameID;
    join->password = std::move(password);
    join->game = game->Game;
    socket->Write(join);
}

void RankedGameSelect::openWaitingRoom(const LobbyGamePtr& game) {
    const auto room = core::Finder::TryFind<WaitingForPlayersDialog>();
    if (!room) return;
    // Set before the room opens, so that lobby messages handled from now on go to it.
    SetLobbyView(room);
    room->Init(game, socket);
    room->TryGoto(false);
}

// Callers first check that the id has no row: a second one would take over the map entry and leave
// the first on screen, out of reach of gameRemoved and destroyRows. Returns null when the
// template, the container or the id is missing.
Ref<OnlineGameMenuItem> RankedGameSelect::addRow(const KVRPendingGameMetadata& game) {
    if (!rowTemplate || !listContainer || !game.GameID) return nullptr;
    const auto row = Instantiate(rowTemplate, Ref<Transform>(listContainer->transform()));
    row->sceneObject().SetActive(true);
    // The row gets its own copy of the metadata, as the message it came from does not last.
    row->Configure(std::make_shared<KVRPendingGameMetadata>(game), Ref(this));
    rows[*game.GameID] = row;
    return row;
}

void RankedGameSelect::destroyRows() {
    for (const auto& [id, row] : rows) {
        if (row) Destroy(row->sceneObject());
    }
    rows.clear();
}

void RankedGameSelect::updateNoGames() {
    // Rows hidden because their game is full still count, so a lobby of only full games does not
    // show the notice.
    if (noAvailableGames) noAvailableGames->SetActive(rows.empty());
}

void RankedGameSelect::scrollToStart() {
    if (!scrollView) return;
    Vector2 position = scrollView->NormalizedPosition();
    // Only the horizontal position is reset; the vertical one is written back as it was.
    position.x = 0;
    scrollView->SetNormalizedPosition(position);
}

// Empty when nobody is signed in; callers test for that before comparing it with another optional
// account.
std::optional<core::AccountID> RankedGameSelect::signedInAccount() const {
    return OnlineGameMenuItem::localAccountID();
}

}  // namespace kvr::menus
