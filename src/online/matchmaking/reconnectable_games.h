#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/saves/save_meta_data.h"
#include "commands/base/failable.h"
#include "online/matchmaking/matchmaking_messages.h"

namespace kvr::online {

/// Lists the account's games on the game service, and forgets the processed results of games that are gone. It never
/// fails: without an answer the list is empty.
class GetReconnectableGames : public commands::FailableCommand {
public:
    explicit GetReconnectableGames(std::string client) : client(std::move(client)) {}

    /// Absent until the command has ended.
    const std::optional<std::vector<app::SaveMetaData>>& Games() const { return games; }
    /// The service answered with a list; false when the list is empty for want of one.
    bool Answered() const { return answered; }

private:
    engine::Routine execute() override;
    void pruneProcessedGameResults() const;

    std::string client;
    std::optional<std::vector<app::SaveMetaData>> games;
    bool answered = false;
};

/// Made from a `MatchQueuePlayerEntered`; it ends at once and does nothing.
class MatchQueuePlayerEnteredCommand : public commands::Command {
public:
    static std::shared_ptr<MatchQueuePlayerEnteredCommand> FromMessage(const MatchQueuePlayerEntered& message);

private:
    engine::Routine execute() override;
};

}  // namespace kvr::online
