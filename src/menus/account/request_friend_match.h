#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/base/failable.h"
#include "core/ids/id_kinds.h"
#include "net/records/game_session.h"

namespace kvr::menus {

/// Starts a game against friends on the game service and joins its live match with the join that the live lobby
/// makes. It fails with the request's error, with -1 for an answer that is no session, with the finder's error where
/// no live lobby stands, or with the join's status.
class RequestFriendMatch final : public commands::FailableCommand {
public:
    static constexpr int RequestSeconds = 30;
    static constexpr const char* Address =
        "{0}startfriendgame?aiCount={1}&aiLevel={2}&accounts={3}&names={4}&client={5}";

    RequestFriendMatch(std::vector<core::AccountID> againstAccounts, std::vector<std::string> accountNames, int aiCount,
                       int aiLevel, std::string client);

    /// The address for the configured game service; throws for a stray brace in it.
    std::string Url() const;

    const std::vector<core::AccountID> againstAccounts;
    const std::vector<std::string> accountNames;
    const int aiCount;
    const int aiLevel;
    const std::string Client;
    std::shared_ptr<net::KVRGameSession> GameSession;

private:
    engine::Routine execute() override;
};

}  // namespace kvr::menus
