#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "commands/base/command.h"
#include "engine/base/event.h"
#include "engine/network/sockets/web_socket_client.h"
#include "match/model/quillan_match.h"
#include "match/online/online_frames.h"
#include "net/records/game_session.h"
#include "net/websocket/kvr_web_socket.h"

namespace kvr::ui {
class ConnectivityIcon;
}

namespace kvr::match {

/// What a match does once its connection is beyond saving.
enum class ReconnectBehaviour { None = 0, ReturnToMainMenu = 1, ReloadPlaymat = 2 };

/// A match played on the game server, over the online-match WebSocket. It numbers
/// what it writes and keeps each message until the server acknowledges it, acknowledges and orders what it receives,
/// pings every two seconds and reconnects silently; when that fails it reloads the match or leaves it.
///
/// The socket's events come on the socket's threads and are handed to the main thread in the order they came; all
/// state lives there. Each frame the messages released in counter order go to the session provider.
class QuillanOnlineMatch : public QuillanMatch {
public:
    static void Describe(engine::Type<QuillanOnlineMatch>& type);

    static constexpr std::int32_t PING_DELAY = 2000;
    static constexpr std::int32_t RECONNECT_LATENCY_THRESHOLD = 18000;
    static constexpr std::int32_t MAX_RECONNECT_MILLISECONDS = 15000;
    /// For a socket that a match will reconnect: the match's own window, not the transport, ends a reconnect.
    static engine::WebSocketOptions SocketOptions();
    /// Failed reconnects in a row, without a frame between them, after which the match is reloaded.
    static constexpr int MaxReconnectsWithoutSuccess = 2;

    using QuillanMatch::Configure;
    /// Takes over the socket on which the join was sent. Frames that came before are handled first, in order; a
    /// socket that closed meanwhile is reconnected.
    virtual void Configure(std::shared_ptr<net::KVRGameSession> gameSession, std::string playerSessionID,
                           const std::optional<core::AccountID>& accountID, std::shared_ptr<net::KVRWebSocket> socket,
                           std::shared_ptr<core::KVREvent> serializedGameState);
    /// A socket of its own at that address; the join goes out once it opens.
    void connectSocket(const std::string& url);

    /// Numbers the message unless it is one of the connection's own, and keeps it until it is acknowledged.
    void Write(net::Payload message) override;
    void WriteUsingCounter(const std::string& counter, const net::Payload& message);
    static bool RequiresAck(const net::Payload& message);
    void AckMessage(const std::string& counter);
    /// Oldest counter first.
    std::vector<std::pair<std::string, net::Payload>> GetUnackedMessages() const;

    engine::Routine LeavePlaymatWithoutResigning() override;
    /// An online match keeps no local save.
    void SaveGame() override {}
    void DeleteSaveGame() override {}

    void InitializeReconnect();
    virtual void Dispose();
    virtual commands::CommandPtr GetLeaveMatchDueToError();

    bool Reconnecting() const { return reconnecting; }
    /// A ping has gone out and its pong has not come.
    bool AwaitsPong() const { return waitingForPong; }
    ReconnectBehaviour SocketErrorBehaviour() const { return socketErrorLeavePlaymat; }
    int ReconnectsWithoutSuccess() const { return reconnectsWithoutSuccess; }
    std::int32_t LatencyAverage() const { return latencyAverage; }
    int CurrentCounter() const { return order.Current(); }
    const std::shared_ptr<net::KVRWebSocket>& Socket() const { return socket; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    std::string PlayerSessionID;
    /// Set when the match's results are shown: no reconnect starts after that.
    bool gameOver = false;
    /// The client code of the play-turn request of a reload.
    std::string clientID;

protected:
    /// Adds an edition's entries to the metadata of the join; the framework adds none.
    virtual void configureSessionMetaData(net::TextMap& metadata);
    virtual void leaveMatchDueToError();
    virtual void reloadMatch();
    /// After the first join; an edition may ask for its cheats here.
    virtual void requestCheatsHook() {}

    net::TextMap createSessionMetaData();
    void configureSocket(std::shared_ptr<net::KVRWebSocket> newSocket);
    bool reconnectHasTimedOut() const;
    bool socketErrorHasOccurred() const { return socketErrorLeavePlaymat != ReconnectBehaviour::None; }

    // The socket's events, on the main thread.
    void handleMessage(const OnlineFrames::Frame& frame);
    void acknowledge(const std::string& prefix);
    /// Greets that connection with the join, or the rejoin and every unacknowledged message, before anything that
    /// was written meanwhile.
    void handleOpen(int connection);
    void handleClose(engine::WebSocketCloseCode code);

private:
    /// The next of the client's counters; the first is "00000001".
    std::string getNextCounter();
    void addAckMessage(const std::string& counter, const net::Payload& message);
    net::Payload joinMessage(bool rejoin);
    void releaseNumbered(const OnlineFrames::Frame& frame);
    void drainReleased();
    void ping();
    /// Asks for a frame once that long has passed, at rest too.
    static void wakeAfter(std::int32_t milliseconds);
    void checkLatency();
    void startReconnectIfAsked();
    void setIcon(bool visible);
    engine::Routine reconnectRoutine();
    engine::Routine socketErrorRoutine();

    const std::shared_ptr<net::PingMsg> pingMessage = std::make_shared<net::PingMsg>();
    std::shared_ptr<net::KVRWebSocket> socket;
    std::vector<engine::Subscription> socketEvents;
    engine::Ref<ui::ConnectivityIcon> connectivityIcon;

    ReceiveOrder order;
    std::deque<net::Payload> websocketMessageQueue;

    int clientCounter = 0;
    /// Written by the main thread, read by `GetUnackedMessages` from anywhere.
    mutable std::mutex ackLock;
    std::map<std::string, net::Payload> ackMsg;

    std::int32_t lastPingTime = 0;
    bool waitingForPong = false;
    std::int32_t latencyAverage = 0;

    bool reconnecting = false;
    bool startReconnect = false;
    bool disposed = false;
    bool requestCheats = false;
    std::int32_t startReconnectTime = 0;
    int reconnectsWithoutSuccess = 0;
    ReconnectBehaviour socketErrorLeavePlaymat = ReconnectBehaviour::None;
    engine::RoutineHandle socketMonitor;
    engine::RoutineHandle reconnectMonitor;
};

}  // namespace kvr::match
