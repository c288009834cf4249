/*
 * Answers the game service's calls from the directory's games and accounts, plus a casual queue of
 * its own. Each request is first tied to an account by its token; then the path prefix is cut off
 * and the rest is matched call by call, with 404 for what matches nothing. Besides the directory,
 * the answers share just the queue, which the mutex guards.
 */
#include "support/match/edition/edition_game_service.h"

#include "support/match/edition/edition_form_fields.h"
#include "support/match/edition/edition_json.h"

namespace kvr::testing {

EditionGameService::EditionGameService(EditionDirectory& directory, ServerTls tls)
    : directory(directory),
      server([this](const ReceivedRequest& request) { return answer(request); }, std::move(tls)) {}

HttpAnswer EditionGameService::answer(const ReceivedRequest& request) {
    const std::optional<std::string> token = request.headers.Find("kvr_platform_token");
    const std::optional<EditionSeat> seat = token ? directory.VerifyText(*token) : std::nullopt;
    if (!seat) return {.status = 401, .body = "unknown token"};
    if (!request.target.starts_with(Path)) return {.status = 404};
    // "/prod/game/v1/playturn?gameID=7" leaves "playturn?gameID=7". The "?" in the matches below
    // sends the same call without a query on to the final 404.
    const std::string call = request.target.substr(std::string_view(Path).size());
    if (call.starts_with("createplayersession?")) {
        const std::string sessionID = QueryParameter(call, "gameSessionID").value_or("");
        const std::optional<EditionGame> game = directory.StartedGame(sessionID);
        if (!game) return {.status = 404, .body = "no such game session"};
        const std::optional<EditionPlayerSession> admitted = directory.AdmitPlayer(sessionID, seat->account);
        if (!admitted) return {.status = 403, .body = "not a player of this game"};
        return {.body = JsonObject()
                            .Text("PlayerSessionId", admitted->id)
                            .Object("GameSession", directory.SessionOf(*game))
                            .Write()};
    }
    if (call.starts_with("playturn?")) {
        // A reload asks again for the session of the game that the player is in.
        const std::string gameID = QueryParameter(call, "gameID").value_or("");
        // StartedGame takes a session's ID, here built from the game's: "7" is looked up as
        // "arn:edition:gamesession/7".
        const std::optional<EditionGame> game = directory.StartedGame("arn:edition:gamesession/" + gameID);
        if (!game) return {.status = 404, .body = "no such game"};
        if (!game->Seats(seat->account)) return {.status = 403, .body = "not a player of this game"};
        return {.body = directory.SessionOf(*game).Write()};
    }
    if (call == "getcasualqueuestatus" || call == "joincasualgame" || call == "leavecasualqueue") {
        // Held until the answer is written, so that the flag and the count describe the same
        // queue. Both are read after the change: with two others waiting, a join answers 3, and a
        // leave answers 2 with in_queue false.
        const std::scoped_lock lock(mutex);
        const std::string account = seat->account.ToString();
        // The queue is a set, so joining twice still counts once, and leaving without having
        // joined changes nothing.
        if (call == "joincasualgame") casualQueue.insert(account);
        if (call == "leavecasualqueue") casualQueue.erase(account);
        JsonObject answered;
        if (call != "joincasualgame") answered.Bool("in_queue", casualQueue.contains(account));
        return {.body = answered.Int("queued_players", static_cast<std::int64_t>(casualQueue.size())).Write()};
    }
    // Matched by prefix, unlike the queue calls above, so that a query may follow.
    if (call.starts_with("getgames")) return {.body = "[]"};
    if (call.starts_with("version")) return {.body = "1"};
    if (call.starts_with("isplayerstillactiveingame")) return {.body = "true"};
    return {.status = 404};
}

}  // namespace kvr::testing
