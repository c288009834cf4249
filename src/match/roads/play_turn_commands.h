#pragma once

#include <memory>
#include <string>

#include "commands/base/failable.h"
#include "core/ids/id_kinds.h"
#include "net/records/game_session.h"

namespace kvr::match {

/// Asks the game service for the session of a game's turn, and rejoins it through the match model
/// (tamble.matchMaking.PlayAsyncTurnCommand). It fails with the request's error, with -1 for an answer that is no
/// session, or with the rejoin's status.
class PlayAsyncTurnCommand : public commands::FailableCommand {
public:
    /// An empty client is the client code of this build.
    PlayAsyncTurnCommand(core::GameID gameID, std::string client, int retries);

    std::shared_ptr<net::KVRGameSession> GameSession;
    const std::string Client;

private:
    engine::Routine execute() override;

    core::GameID gameID;
    int retries;
};

}  // namespace kvr::match
