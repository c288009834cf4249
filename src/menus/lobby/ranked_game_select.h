#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "commands/base/failable.h"
#include "commands/failures/interruption.h"
#include "engine/controls/scroll_view.h"
#include "menus/account/live_game_check.h"
#include "menus/lobby/game_lobby_view.h"
#include "menus/lobby/lobby_ping.h"
#include "net/records/game_session.h"
#include "online/lobby/lobby_inbox.h"
#include "online/matchmaking/play_queue.h"

namespace kvr::menus {

class GameLobby;
class OnlineGameMenuItem;

/// A dialog that creates lobby games on the live lobby's connection, and hears when the player's game is there.
class ILobbyGameCreator {
public:
    virtual ~ILobbyGameCreator() = default;
    virtual void SetSocket(std::weak_ptr<net::KVRWebSocket> socket) = 0;
    /// The lobby added a game that the signed-in account created.
    virtual void GameCreated(LobbyGamePtr game) = 0;
};

/// The password prompt of a protected lobby game: a lobby view that the player answers or cancels.
class IGamePasswordPrompt {
public:
    virtual ~IGamePasswordPrompt() = default;
    /// The dialog that is shown, and the view that is made current.
    virtual engine::Ref<BaseGameLobbyView> PromptView() = 0;
    virtual void InitPrompt(LobbyGamePtr game, std::weak_ptr<net::KVRWebSocket> socket,
                            std::shared_ptr<commands::InterruptableCommand> passwordWait) = 0;
    virtual bool Done() const = 0;
    virtual bool Canceled() const = 0;
    virtual std::string Password() const = 0;
};

/// The live games of the online lobby: the open lobby games on a connection of its
/// own, the way to create and join one, the queues, and the start of a lobby game's live match. It takes at most one
/// lobby message each quarter second.
class RankedGameSelect : public ui::DialogRenderer, public ILiveMatchEntry {
public:
    static void Describe(engine::Type<RankedGameSelect>& type);

    /// Milliseconds between two pings of the connection.
    static constexpr int PING_DELAY = 3000;
    static constexpr int maxConnectAttempts = 1;
    /// Real seconds between two message steps.
    static constexpr float ParseInterval = 0.25F;
    /// Real seconds that one timed connect may take.
    static constexpr float ConnectTimeout = 90;
    /// Real seconds that the blocked screen waits for the first game list.
    static constexpr float GameListTimeout = 30;
    static constexpr const char* ConnectFailedKey = "rankedselect.errors.connectfailed";
    static constexpr const char* QueueUnavailableKey = "lobby.queue.unavailable";
    static constexpr const char* QueueFailedKey = "playonline.queueFailed";

    engine::Routine Show() override;
    /// Drops the connection and the rows, and hides.
    void Hide() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Connects anew for another client, with a list asked for at once.
    void GetClientLobbyGames(const std::string& clientCode);
    virtual void HandleGetLobbyGames();
    /// Hands the connection to the create dialog and goes there.
    virtual void CreateGame();
    /// A game whose seats are chosen one by one, such as one against the computer alone.
    void CreateGameBySeats();
    /// Opens the scene's casual queue dialog over the lobby, which stays open beneath it.
    void OpenCasualQueue();
    /// Says so when there is no matchmaking service, or once the service refuses.
    void JoinQueue(online::QueueName queue);
    void LeaveQueue(const std::string& queue);
    void JoinGame(const LobbyGamePtr& game);
    void SetLobbyView(engine::Ref<IGameLobbyView> view) { currentLobbyView = std::move(view); }
    engine::Ref<IGameLobbyView> CurrentLobbyView() const { return currentLobbyView; }
    /// Forgets the rows and leaves their objects.
    void clearCachedLobbies() { rows.clear(); }
    virtual bool HasAlreadyPendingCasualGame();
    /// Handles one lobby message as the message loop does with each that comes; other kinds are dropped.
    void Handle(const std::shared_ptr<net::NetworkMessageEvent>& message);
    virtual bool ReceivedPBMTurnReady(const net::PBMTurnReady& message);
    virtual bool ReceivedPBMMatchFound(const net::PBMMatchFound& message);

    // The ways into a live match.
    commands::FailableCommandPtr JoinOnlineMatch(std::shared_ptr<net::KVRGameSession> gameSession,
                                                 const std::string& scenario) override;
    virtual commands::FailableCommandPtr ReJoinOnlineMatch(std::shared_ptr<net::KVRGameSession> gameSession,
                                                           int retries, const std::string& scenario);
    commands::FailableCommandPtr ReconnectToLiveMatch(std::shared_ptr<net::KVRPlayerSession> playerSession,
                                                      const std::string& scenario) override;

    /// Null while there is no connection.
    const std::shared_ptr<net::KVRWebSocket>& Socket() const { return socket; }
    /// While the open connection is pinged.
    bool Pinging() const { return ping != nullptr; }
    /// The row of each listed game.
    const std::map<core::GameID, engine::Ref<OnlineGameMenuItem>>& Rows() const { return rows; }
    bool GameListInitialized() const { return gameListInitialized; }
    /// Messages that came and wait for their turn.
    std::size_t PendingMessages() const;

    /// Appended to the configured lobby address.
    std::string client;
    engine::Ref<engine::SceneObject> listContainer;
    engine::Ref<OnlineGameMenuItem> rowTemplate;
    engine::Ref<engine::ScrollView> scrollView;
    engine::Ref<engine::SceneObject> noAvailableGames;
    engine::Ref<GameLobby> gameLobby;
    /// The create dialog that `CreateGame` opens: it gets the connection and hears of the created game.
    engine::Ref<ui::DialogRenderer> createGameDialog;
    /// The seat-by-seat create dialog that `CreateGameBySeats` opens, treated alike.
    engine::Ref<ui::DialogRenderer> seatsDialog;

protected:
    void reactToBackKey() override;

private:
    using Weak = std::weak_ptr<net::KVRWebSocket>;

    void openConnection();
    void openCreateDialog(const engine::Ref<ui::DialogRenderer>& dialog);
    void disposeSocket();
    /// What a hide ends: the connection, its message loop and the rows.
    void endConnection();
    bool isCurrent(const Weak& raiser) const;
    void opened();
    void closed(engine::WebSocketCloseCode code);
    void showConnectionError();
    engine::Routine connectWait(Weak mine);
    engine::Routine messageLoop(Weak mine);
    engine::Routine gameListWait(Weak mine);
    engine::Routine passwordRoutine(LobbyGamePtr game);
    void openWaitingRoom(const LobbyGamePtr& game);
    void writeJoin(const LobbyGamePtr& game, std::optional<std::string> password);

    void gameList(const std::vector<online::KVRPendingGameMetadata>& games);
    void gameAdded(const online::LobbyGameAdded& message);
    void gameRemoved(const online::LobbyGameRemoved& message);
    void playerJoined(const online::LobbyJoined& message);
    void playerLeft(const online::LobbyLeft& message);
    void gameStarted(const online::LobbyGameStarted& message);

    engine::Ref<OnlineGameMenuItem> addRow(const online::KVRPendingGameMetadata& game);
    void destroyRows();
    void updateNoGames();
    void scrollToStart();
    std::optional<core::AccountID> signedInAccount() const;

    std::shared_ptr<net::KVRWebSocket> socket;
    std::vector<engine::Subscription> socketEvents;
    engine::Subscription queueRefusal;
    const std::shared_ptr<online::LobbyInbox> inbox = std::make_shared<online::LobbyInbox>("RankedGameSelect");
    std::map<core::GameID, engine::Ref<OnlineGameMenuItem>> rows;
    engine::Ref<IGameLobbyView> currentLobbyView;
    /// The runner and the prompt hold the wait; its routine holds this screen, so the screen must not hold it.
    std::weak_ptr<commands::InterruptableCommand> passwordWait;
    bool gameListInitialized = false;
    /// Real seconds at the start of the timed connect.
    std::optional<float> connectStopwatch;
    int connectAttempts = 0;
    int accountLevel = 1;
    /// Whether the screen wants its connection, and whether it was lost: shared with the ping thread.
    const std::shared_ptr<LobbyLink> link = std::make_shared<LobbyLink>();
    /// Runs while the connection is open; ended before the socket goes.
    std::unique_ptr<LobbyPing> ping;
};

}  // namespace kvr::menus
