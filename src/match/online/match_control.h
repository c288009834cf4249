#pragma once

#include <string>

#include "commands/base/command.h"

namespace kvr::match {

/// Tells the player why the match ends, then leaves it for the menus (kvr.core.match.commands.LeaveMatchDueToError).
class LeaveMatchDueToError final : public commands::Command {
public:
    /// A localization key.
    explicit LeaveMatchDueToError(std::string errorMessage) : ErrorMessage(std::move(errorMessage)) {}

    const std::string ErrorMessage;

private:
    engine::Routine execute() override;
};

/// Leaves the match through an empty scene and plays its turn again, as after a link that could not be mended
/// (kvr.core.match.commands.ReloadMatch). It ends once the play-turn request is started; when that fails, the
/// player is back in the menus with an error.
class ReloadMatch final : public commands::Command {
public:
    explicit ReloadMatch(std::string clientID) : clientID(std::move(clientID)) {}

private:
    engine::Routine execute() override;

    std::string clientID;
};

}  // namespace kvr::match
