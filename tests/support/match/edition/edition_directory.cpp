/*
 * Keeps the tokens, games and player sessions through which a client gets from sign-in to a seat.
 * A token is issued and later verified by its signature; a started game is found by its session
 * id; a player seated in it is admitted with a new session, which is then looked up again on the
 * join. The methods lock a recursive mutex, because some of them call others while they hold it.
 */
#include "support/match/edition/edition_directory.h"

#include <algorithm>

#include "support/match/edition/edition_json.h"
#include "support/rules/edition/edition_match.h"

namespace kvr::testing {

EditionGame EditionGame::AgainstTheComputer(const core::AccountID& person, const std::string& name, int turns) {
    EditionGame game;
    game.creator = person;
    game.name = name + "'s Game";
    // Two seats fill the default of two players. The computer's seat has the empty account, and
    // Humans counts one.
    game.seats = {{person, name, false}, {core::AccountID::Empty(), "Computer", true}};
    game.options[EditionMatch::TurnsOption] = std::to_string(turns);
    game.started = true;
    return game;
}

int EditionGame::Humans() const {
    return static_cast<int>(std::ranges::count(seats, false, &EditionSeat::computer));
}

bool EditionGame::Seats(const core::AccountID& account) const {
    // Computer seats are passed over, so the empty account never counts as seated by way of the
    // computer.
    return std::ranges::any_of(seats,
                               [&](const EditionSeat& seat) { return !seat.computer && seat.account == account; });
}

std::string EditionDirectory::IssueToken(const core::AccountID& account, const std::string& name) {
    const std::scoped_lock lock(mutex);
    const std::string signature = core::Guid::NewGuid().ToString();
    // An account has one valid token at a time: issuing a second replaces the signature, and
    // Verify then refuses the first.
    tokens.insert_or_assign(account, Issued{{account, name, false}, signature});
    return JsonObject()
        .Text("accountID", account.ToString())
        .Text("username", name)
        .Int("timestamp", 0)
        .Text("ipAddress", "127.0.0.1")
        .Object("attributes",
                JsonObject().Object("client", JsonObject().Text("ScreenName", name).Text("ScreenNameID", FriendCode)))
        .Text("signature", signature)
        .Write();
}

std::optional<EditionSeat> EditionDirectory::Verify(const JsonRead& token) const {
    const std::optional<std::string> id = token["accountID"].Text();
    const std::optional<std::string> signature = token["signature"].Text();
    if (!id || !signature) return std::nullopt;
    const std::scoped_lock lock(mutex);
    for (const auto& [account, issued] : tokens) {
        // The ids are compared as text, so a malformed id in a token simply matches nothing and
        // needs no parsing.
        if (account.ToString() == *id && issued.signature == *signature) return issued.seat;
    }
    return std::nullopt;
}

std::optional<EditionSeat> EditionDirectory::VerifyText(const std::string& token) const {
    const std::optional<JsonRead> read = JsonRead::Parse(token);
    return read ? Verify(*read) : std::nullopt;
}

std::optional<EditionGame> EditionDirectory::StartedGame(const std::string& gameSessionID) const {
    const std::scoped_lock lock(mutex);
    for (const EditionGame& game : games) {
        // The game is returned as a copy, which stays valid after the lock ends even if the list
        // of games changes. A game still waiting in the lobby is not found.
        if (game.started && game.SessionID() == gameSessionID) return game;
    }
    return std::nullopt;
}

std::optional<EditionPlayerSession> EditionDirectory::AdmitPlayer(const std::string& gameSessionID,
                                                                  const core::AccountID& account) {
    const std::scoped_lock lock(mutex);
    // StartedGame locks the mutex again on the same thread, which a plain mutex would not allow.
    // Holding it throughout keeps the game from changing between the check and the new session.
    const std::optional<EditionGame> game = StartedGame(gameSessionID);
    if (!game || !game->Seats(account)) return std::nullopt;
    EditionPlayerSession session{"psess-" + core::Guid::NewGuid().ToString(), account, game->id};
    // Sessions add up: a player admitted twice has two ids, and PlayerSession finds either.
    sessions.push_back(session);
    return session;
}

std::optional<EditionPlayerSession> EditionDirectory::PlayerSession(const std::string& playerSessionID,
                                                                    const std::string& gameSessionID) const {
    const std::scoped_lock lock(mutex);
    const std::optional<EditionGame> game = StartedGame(gameSessionID);
    if (!game) return std::nullopt;
    for (const EditionPlayerSession& session : sessions) {
        // Both must match, so a session id from one game is not accepted for another.
        if (session.id == playerSessionID && session.game == game->id) return session;
    }
    return std::nullopt;
}

JsonObject EditionDirectory::SessionOf(const EditionGame& game) const {
    // The seats are read from the caller's game, before the lock; the lock below covers the port.
    std::vector<JsonObject> seats;
    for (const EditionSeat& seat : game.seats) {
        seats.push_back(JsonObject()
                            .Text("accountID", seat.account.ToString())
                            .Text("username", seat.name)
                            .Object("metadata", JsonObject()));
    }
    const std::scoped_lock lock(mutex);
    return JsonObject()
        .Array("GameProperties", {JsonObject().Text("Key", "LiveGame").Text("Value", "true")})
        .Text("CreatorId", game.creator.ToString())
        .Text("GameSessionData", JsonObject::WriteArray(seats))
        .Text("GameSessionId", game.SessionID())
        .Int("MaximumPlayerSessionCount", game.players)
        .Int("CurrentPlayerSessionCount", static_cast<std::int64_t>(game.seats.size()))
        .Text("Name", game.name)
        .Int("Port", gameServerPort)
        .Text("IpAddress", "127.0.0.1")
        .Text("Game", game.game);
}

}  // namespace kvr::testing
