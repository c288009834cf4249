#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/saves/save_data.h"
#include "commands/base/failable.h"
#include "core/ids/id_kinds.h"
#include "net/records/game_session.h"
#include "net/records/pbm_messages.h"

namespace kvr::online {
struct ActiveGameState;
}

namespace kvr::match {

/// Asks the game service for the session of a game's turn, and rejoins it through the match model.
/// It fails with the request's error, with -1 for an answer that is no
/// session, or with the rejoin's status.
class PlayAsyncTurnCommand : public commands::FailableCommand {
public:
    /// An empty client is the client code of this build. Without a game it fails at once, asking nothing.
    PlayAsyncTurnCommand(std::optional<core::GameID> gameID, std::string client, int retries);

    std::shared_ptr<net::KVRGameSession> GameSession;
    const std::string Client;

private:
    engine::Routine execute() override;

    std::optional<core::GameID> gameID;
    int retries;
};

/// Enters a play-by-mail game at the player's turn: asks the game service for the game's state, changes to its scene
/// and has the offline match provider start the match from it. It always
/// reports success; without a state it leaves the model as it was and the screen faded in again.
class PlayPBMTurnCommand : public commands::FailableCommand {
public:
    explicit PlayPBMTurnCommand(core::GameID gameID);
    explicit PlayPBMTurnCommand(std::shared_ptr<app::SaveData> gameData);
    explicit PlayPBMTurnCommand(const net::PBMTurnReady& turn);

    /// True without a match model, or when the model's game is this one.
    bool GameIDMatchesCurrentGame() const;

    const std::shared_ptr<online::ActiveGameState>& ActiveGameState() const { return activeGameState; }

private:
    engine::Routine execute() override;

    std::shared_ptr<online::ActiveGameState> activeGameState;
    std::optional<core::GameID> gameID;
    std::shared_ptr<app::SaveData> gameData;
};

}  // namespace kvr::match
