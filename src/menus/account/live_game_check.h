#pragma once

#include <memory>
#include <string>

#include "commands/base/command.h"
#include "commands/base/failable.h"
#include "net/records/game_session.h"

namespace kvr::menus {

/// Makes the commands that enter a live match: the join of a friend game and the reconnect that the check has found.
/// The scene's live lobby screen makes them, so that an edition's lobby makes its own.
class ILiveMatchEntry {
public:
    virtual ~ILiveMatchEntry() = default;
    virtual commands::FailableCommandPtr JoinOnlineMatch(std::shared_ptr<net::KVRGameSession> gameSession,
                                                         const std::string& scenario) = 0;
    virtual commands::FailableCommandPtr ReconnectToLiveMatch(std::shared_ptr<net::KVRPlayerSession> playerSession,
                                                              const std::string& scenario) = 0;
};

/// Asks the game service whether the account still has a seat in a live match, and rejoins that match when it has
/// through the lobby screen. Without an answer, or with one
/// that names no match, it ends quietly; an answer that names one in a scene without a lobby screen fails.
class CheckForReconnectableLiveGameCommand final : public commands::Command {
public:
    static constexpr const char* Path = "checkforreconnectablelivegame?client=";
    static constexpr int TimeoutSeconds = 30;

    /// `gameURL` is the game service's address, and `platformToken` the token as the header carries it.
    CheckForReconnectableLiveGameCommand(std::string gameURL, std::string platformToken, std::string client);

    const std::string GameURL;
    const std::string PlatformToken;
    const std::string Client;

private:
    engine::Routine execute() override;
};

}  // namespace kvr::menus
