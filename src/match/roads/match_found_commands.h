#pragma once

#include <memory>

#include "commands/base/command.h"
#include "net/payloads/matchmaking.h"
#include "net/records/pbm_messages.h"

namespace kvr::match {

/// Takes the player into the match that the server found. A match found while
/// another is being entered or a scene loads is ignored, and so is the match on show when the player is in the menus.
class MatchFoundCommand final : public commands::Command {
public:
    static std::shared_ptr<MatchFoundCommand> FromMessage(const net::MatchFound& message);
    explicit MatchFoundCommand(net::MatchFound message) : message(std::move(message)) {}

private:
    engine::Routine execute() override;

    net::MatchFound message;
};

/// Takes the player into a play-by-mail match that the server announced.
class PBMMatchFoundCommand final : public commands::Command {
public:
    static std::shared_ptr<PBMMatchFoundCommand> FromMessage(const net::PBMMatchFound& message);
    explicit PBMMatchFoundCommand(net::PBMMatchFound message) : message(std::move(message)) {}

private:
    engine::Routine execute() override;

    net::PBMMatchFound message;
};

/// Made from a `MatchQueueEntered`; it ends at once and does nothing.
class MatchQueueEnteredCommand final : public commands::Command {
public:
    static std::shared_ptr<MatchQueueEnteredCommand> FromMessage(const net::MatchQueueEntered& message);

private:
    engine::Routine execute() override { co_return; }
};

}  // namespace kvr::match
