#pragma once

#include <optional>
#include <string>

#include "commands/base/failable.h"

namespace kvr::menus {

/// Signs a player in with user name and password: gets the platform token, makes
/// the program's account of it, brings the challenge progress, connects the platform socket, and rejoins a live match
/// that the account still sits in. Its status is that of the first step that failed. Any failure turns the automatic
/// sign-in off.
class WuxLogin final : public commands::FailableCommand {
public:
    static constexpr const char* AuthPath = "{0}/account/v2/userpassauth";
    static constexpr const char* NoTokenMessage = "Could not get token";

    WuxLogin(std::string username, std::string password, std::string client);

    /// Set once the account is made.
    std::optional<std::string> Screenname;
    std::optional<std::string> ScreennameID;

private:
    engine::Routine execute() override;
    engine::Routine authenticate();
    /// Answers the account's id.
    std::string setUpAccount();
    void reportLogin(const std::string& accountID) const;

    std::string username;
    std::string password;
    std::string client;
};

}  // namespace kvr::menus
