#include "support/match/edition/edition_game_service.h"

#include <cctype>

#include "support/match/edition/edition_json.h"

namespace kvr::testing {

namespace {

/// A query value with its "%XX" escapes and "+" for a space undone; a broken escape stays as it is.
std::string unescaped(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            plain += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            plain += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

/// The value of one query parameter, unescaped. None when absent.
std::optional<std::string> parameter(const std::string& target, std::string_view name) {
    const std::size_t query = target.find('?');
    if (query == std::string::npos) return std::nullopt;
    std::string_view rest = std::string_view(target).substr(query + 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find('&');
        const std::string_view pair = rest.substr(0, end);
        if (pair.starts_with(std::string(name) + "=")) return unescaped(pair.substr(name.size() + 1));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return std::nullopt;
}

}  // namespace

EditionGameService::EditionGameService(EditionDirectory& directory, ServerTls tls)
    : directory(directory),
      server([this](const ReceivedRequest& request) { return answer(request); }, std::move(tls)) {}

HttpAnswer EditionGameService::answer(const ReceivedRequest& request) {
    const std::optional<std::string> token = request.headers.Find("kvr_platform_token");
    const std::optional<EditionSeat> seat = token ? directory.VerifyText(*token) : std::nullopt;
    if (!seat) return {.status = 401, .body = "unknown token"};
    if (!request.target.starts_with(Path)) return {.status = 404};
    const std::string call = request.target.substr(std::string_view(Path).size());
    if (call.starts_with("createplayersession?")) {
        const std::string sessionID = parameter(call, "gameSessionID").value_or("");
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
        const std::string gameID = parameter(call, "gameID").value_or("");
        const std::optional<EditionGame> game = directory.StartedGame("arn:edition:gamesession/" + gameID);
        if (!game) return {.status = 404, .body = "no such game"};
        if (!game->Seats(seat->account)) return {.status = 403, .body = "not a player of this game"};
        return {.body = directory.SessionOf(*game).Write()};
    }
    if (call == "getcasualqueuestatus" || call == "joincasualgame" || call == "leavecasualqueue") {
        const std::scoped_lock lock(mutex);
        const std::string account = seat->account.ToString();
        if (call == "joincasualgame") casualQueue.insert(account);
        if (call == "leavecasualqueue") casualQueue.erase(account);
        JsonObject answered;
        if (call != "joincasualgame") answered.Bool("in_queue", casualQueue.contains(account));
        return {.body = answered.Int("queued_players", static_cast<std::int64_t>(casualQueue.size())).Write()};
    }
    if (call.starts_with("getgames")) return {.body = "[]"};
    if (call.starts_with("version")) return {.body = "1"};
    if (call.starts_with("isplayerstillactiveingame")) return {.body = "true"};
    return {.status = 404};
}

}  // namespace kvr::testing
