#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"

namespace kvr::testing {

class JsonObject;
class JsonRead;

/// A seat of a game in the lobby.
struct EditionSeat {
    core::AccountID account;
    std::string name;
    bool computer = false;
};

/// A game that a player created in the lobby, and, once full, the game session that its players join.
struct EditionGame {
    /// A started game of a person against the computer, named for the person, with that many turns each.
    static EditionGame AgainstTheComputer(const core::AccountID& person, const std::string& name, int turns);

    /// The game session's id, which ends with the game id.
    std::string SessionID() const { return "arn:edition:gamesession/" + id.ToString(); }
    int Humans() const;
    bool Seats(const core::AccountID& account) const;

    core::GameID id = core::GameID::New();
    core::AccountID creator;
    std::string name;
    std::string matchType = "Casual";
    std::string password;
    std::string game;
    int players = 2;
    std::vector<EditionSeat> seats;
    std::map<std::string, std::string> options;
    bool started = false;
};

/// A player's admission to a started game, which the game server asks for on a join.
struct EditionPlayerSession {
    std::string id;
    core::AccountID account;
    core::GameID game;
};

/// What the fixture's lobby, game service and game server share: the accounts with the tokens issued to them, the
/// lobby's games and the player sessions. Every member is guarded by `mutex`; the servers call it from their threads.
class EditionDirectory {
public:
    /// The friend code of every account issued here, as a sign-in by the form would remember it after the name.
    static constexpr const char* FriendCode = "1234";

    /// The token text that the desktop sign-in hands to the account, with the screen name and its friend code.
    std::string IssueToken(const core::AccountID& account, const std::string& name);
    /// The account of a token issued here, given as an object; none for any other.
    std::optional<EditionSeat> Verify(const JsonRead& token) const;
    /// The same for a token given as text.
    std::optional<EditionSeat> VerifyText(const std::string& token) const;

    /// A new player session for a seat of a started game; none for another account or game.
    std::optional<EditionPlayerSession> AdmitPlayer(const std::string& gameSessionID, const core::AccountID& account);
    /// The session of that id for that game; none for any other.
    std::optional<EditionPlayerSession> PlayerSession(const std::string& playerSessionID,
                                                      const std::string& gameSessionID) const;
    /// The started game of the session id; none for any other.
    std::optional<EditionGame> StartedGame(const std::string& gameSessionID) const;

    /// The game session of a started game as the clients read it: "LiveGame" = "true", the game server on
    /// 127.0.0.1, no "Secure" and no `DnsName`.
    JsonObject SessionOf(const EditionGame& game) const;

    mutable std::recursive_mutex mutex;
    std::vector<EditionGame> games;
    /// Where the game server listens.
    int gameServerPort = 0;
    /// Told of each game that starts, on the lobby's thread.
    std::function<void(const EditionGame&)> onStarted;

private:
    struct Issued {
        EditionSeat seat;
        std::string signature;
    };

    std::map<core::AccountID, Issued> tokens;
    std::vector<EditionPlayerSession> sessions;
};

}  // namespace kvr::testing
