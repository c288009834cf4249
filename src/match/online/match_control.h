#pragma once

#include <optional>
#include <string>

#include "commands/base/command.h"
#include "core/ids/id_kinds.h"

namespace kvr::match {

/// Tells the player why the match ends, then leaves it for the menus.
class LeaveMatchDueToError final : public commands::Command {
public:
    /// A localization key.
    explicit LeaveMatchDueToError(std::string errorMessage) : ErrorMessage(std::move(errorMessage)) {}

    const std::string ErrorMessage;

private:
    engine::Routine execute() override;
};

/// Leaves the match through an empty scene and plays its turn again, as after a link that could not be mended.
/// It ends once the play-turn request is started; when that fails, the
/// player is back in the menus with an error.
class ReloadMatch final : public commands::Command {
public:
    explicit ReloadMatch(std::string clientID) : clientID(std::move(clientID)) {}

private:
    engine::Routine execute() override;

    std::string clientID;
};

/// Resigns the player from the match and leaves it for the menus. An offline
/// match is resigned here and its save deleted; an online one is resigned on the server. After the end of the match it
/// only marks the model, except in a tutorial.
class ResignMatch final : public commands::Command {
private:
    engine::Routine execute() override;
};

/// Leaves the match for now, to be resumed later.
class SaveAndQuitMatch final : public commands::Command {
public:
    /// With `toPlaymat` the post-match menu is not opened.
    explicit SaveAndQuitMatch(bool toPlaymat) : toPlaymat(toPlaymat) {}

private:
    engine::Routine execute() override;

    bool toPlaymat;
};

/// Looks for another game in which it is the account's turn, and offers it in a notification pop-up.
/// The game on show is never offered; without an answer nothing shows.
class QueryForMatchTurn final : public commands::Command {
public:
    explicit QueryForMatchTurn(core::AccountID accountID) : accountID(accountID) {}

    /// The game that was offered, once the command has ended.
    const std::optional<core::GameID>& Found() const { return found; }

private:
    engine::Routine execute() override;

    core::AccountID accountID;
    std::optional<core::GameID> found;
};

}  // namespace kvr::match
