#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands/base/command.h"
#include "commands/base/failable.h"
#include "engine/base/ref.h"
#include "net/payloads/matchmaking.h"
#include "net/records/game_session.h"
#include "net/records/serialized_game_state.h"
#include "net/websocket/kvr_web_socket.h"

namespace kvr::match {

class MatchModel;

/// Where a live match is reached, and what its join says of the player.
namespace LiveMatchAddress {

/// Over TLS, unless the session has "Secure" = "false".
bool Secure(const net::KVRGameSession& session);
/// "ws://" with the IP address when the session is not secure; otherwise "wss://" with the DNS name, or the IP address
/// when there is none.
std::string For(const net::KVRGameSession& session, const std::string& path);
/// "AccountLevel" (-1 without levels), "clientVersion" and "clientPlatform".
net::TextMap JoinMetadata();

}  // namespace LiveMatchAddress

/// Asks the game service for a seat in a live match, opens the match's socket and sends the join.
/// Once the server answers the match starts; a refused join is tried
/// again through the play-turn request, at most four times.
class JoinOnlineMatchCommand : public commands::FailableCommand {
public:
    static constexpr int MaxRetries = 3;
    /// How long the server may take to say anything on the joined socket.
    static constexpr std::int32_t FirstFrameMilliseconds = 30000;
    /// For a joined socket, which becomes the match's: the join's own wait for the first frame decides the join, and
    /// the match's window its reconnects, never the transport's limit on a connect.
    static engine::WebSocketOptions SocketOptions();
    static constexpr const char* ActivationFailure = "dialogmessages.continuegame.playeractivationfailure";

    JoinOnlineMatchCommand(std::shared_ptr<net::KVRGameSession> gameSession, bool isRejoin, std::string scenarioID,
                           int retries);

    const std::shared_ptr<net::KVRGameSession> GameSession;
    const bool IsRejoin;
    const std::string ScenarioID;

    /// The socket until the match takes it. A failed join leaves it here, let go when the server said nothing in time.
    const std::shared_ptr<net::KVRWebSocket>& Socket() const { return socket; }

private:
    engine::Routine execute() override;
    engine::Routine retry(float delaySeconds);

    int retries;
    engine::Ref<MatchModel> matchModel;
    std::shared_ptr<net::KVRWebSocket> socket;
};

/// Joins a live match again with the seat the player already has.
class ReconnectToLiveMatchCommand : public commands::FailableCommand {
public:
    ReconnectToLiveMatchCommand(std::shared_ptr<net::KVRPlayerSession> playerSession, std::string scenarioID);

    const std::shared_ptr<net::KVRPlayerSession> PlayerSession;
    const std::string ScenarioID;

    /// The socket until the match takes it. A failed join leaves it here, let go when the server said nothing in time.
    const std::shared_ptr<net::KVRWebSocket>& Socket() const { return socket; }

private:
    engine::Routine execute() override;
    net::TextMap metadata() const;

    std::shared_ptr<net::KVRWebSocket> socket;
};

/// Hands a joined socket to the match: announces the match as found, waits for its scene, and has the scene's match
/// provider make the match component.
class StartOnlineLobbyMatch : public commands::Command {
public:
    /// Seats beyond this many would take memory the device does not have: one slot is made for each.
    static constexpr int MaxPlayers = 65536;
    /// How long the match scene may take to come; a match found that is ignored never brings it.
    static constexpr std::int32_t SceneMilliseconds = 30000;

    StartOnlineLobbyMatch(std::shared_ptr<net::KVRGameSession> gameSession, std::string playerSessionID,
                          std::shared_ptr<net::KVRWebSocket> socket,
                          std::shared_ptr<net::SerializedGameState> serializedGameState, std::string scenarioID);

    const std::shared_ptr<net::KVRGameSession> GameSession;
    const std::string PlayerSessionID;

private:
    engine::Routine execute() override;
    /// The announcement of the match, and its scene; throws for a session that does not describe one.
    std::shared_ptr<net::MatchFound> matchFound(std::string& scene) const;

    std::shared_ptr<net::KVRWebSocket> socket;
    std::shared_ptr<net::SerializedGameState> serializedGameState;
    std::string scenarioID;
};

}  // namespace kvr::match
