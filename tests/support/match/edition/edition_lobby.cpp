/*
 * Keeps a small game lobby over WebSocket: each connection runs serve, which records every
 * incoming frame and hands it to handle, and handle answers it or changes the directory's game
 * list. Nothing below serve writes to a socket; replies and announcements are queued in a Link's
 * outbox, and that connection's own loop sends them. The links, the outboxes, the two logs and the
 * games are all guarded by the directory's mutex, which serve holds around handle and so around
 * everything handle calls. A connection must register before any other request is accepted.
 */
#include "support/match/edition/edition_lobby.h"

#include <algorithm>

#include "engine/time/time.h"
#include "support/match/edition/edition_json.h"

namespace kvr::testing {

namespace {

constexpr int RefusedLogin = 1008;
constexpr auto Poll = std::chrono::milliseconds(10);

// The metadata is always an empty object, since a seat holds nothing to put there.
JsonObject seatOf(const EditionSeat& seat) {
    return JsonObject()
        .Text("accountID", seat.account.ToString())
        .Text("username", seat.name)
        .Object("metadata", JsonObject());
}

// Members() gives each value as JSON text, so each is parsed again here. Values that do not read
// as text are left out rather than converted, and a repeated key keeps its last value.
std::map<std::string, std::string> textMap(const JsonRead& value) {
    std::map<std::string, std::string> map;
    for (const auto& [key, json] : value.Members()) {
        if (const auto read = JsonRead::Parse(json); read && read->Text()) map.insert_or_assign(key, *read->Text());
    }
    return map;
}

}  // namespace

/// One connection: who registered on it, and the frames waiting for it.
struct EditionLobby::Link {
    // Empty until a token is verified. The methods that act for a player read it without a test,
    // because handle turns away connections without a seat first.
    std::optional<EditionSeat> seat;
    // Filled by any connection's thread under the directory's mutex, and emptied only by the loop
    // that owns the link.
    std::vector<std::string> outbox;
    // Set by a failed registration; the loop still sends what is queued and then closes with
    // RefusedLogin.
    bool refused = false;
    // Set by CutSessions; the loop drops what is queued and ends the connection without a close
    // frame.
    bool cut = false;
};

// The server's callback holds this, so the lobby has to stay at its address for as long as the
// server runs.
EditionLobby::EditionLobby(EditionDirectory& directory, ServerTls tls)
    : directory(directory), server([this](WebSocketPeer& peer) { serve(peer); }, std::move(tls)) {}

EditionLobby::~EditionLobby() = default;

// Returns a copy made under the lock, so the caller can go through it while connections keep
// adding to the log.
std::vector<std::string> EditionLobby::Received() const {
    const std::scoped_lock lock(directory.mutex);
    return received;
}

std::vector<std::string> EditionLobby::Refused() const {
    const std::scoped_lock lock(directory.mutex);
    return refused;
}

// create calls this while serve already holds the mutex, so the mutex has to be one that its owner
// can lock again.
void EditionLobby::AddGame(EditionGame game) {
    const std::scoped_lock lock(directory.mutex);
    directory.games.push_back(std::move(game));
    const EditionGame& added = directory.games.back();
    // A game added without seats is announced with a stand-alone seat that has the creator's
    // account and an empty name; the game itself still has no seats.
    const EditionSeat creator = added.seats.empty() ? EditionSeat{added.creator, "", false} : added.seats.front();
    tell([](const Link&) { return true; },
         [&](const Link& viewer) {
             // Built once for each viewer, because listed tells each whether its own account is
             // already in the game.
             return JsonObject()
                 .Raw("gameSession", listed(added, viewer))
                 .Object("account", seatOf(creator))
                 .Envelope("LobbyGameAdded");
         });
}

void EditionLobby::CutSessions() {
    const std::scoped_lock lock(directory.mutex);
    std::vector<core::AccountID> seen;
    for (const std::shared_ptr<Link>& link : links) {
        // Connections that never registered are passed over, as are later ones of an account
        // already seen. With links of accounts A, A and B in that order, the first A and the B are
        // marked and the second A stays.
        if (!link->seat || std::ranges::find(seen, link->seat->account) != seen.end()) continue;
        seen.push_back(link->seat->account);
        // Only marks the link; its own loop does the cutting when it next comes round.
        link->cut = true;
    }
}

void EditionLobby::serve(WebSocketPeer& peer) {
    const auto link = std::make_shared<Link>();
    {
        const std::scoped_lock lock(directory.mutex);
        links.push_back(link);
    }
    // Takes the link off the list on every way out of serve, by return or by exception, so that
    // tell stops queueing frames for a connection that is gone.
    struct Leave {
        EditionLobby& lobby;
        std::shared_ptr<Link> link;
        ~Leave() {
            const std::scoped_lock lock(lobby.directory.mutex);
            std::erase(lobby.links, link);
        }
    } leave{*this, link};
    while (true) {
        std::vector<std::string> waiting;
        bool close = false, cut = false;
        {
            const std::scoped_lock lock(directory.mutex);
            // The frames are taken out under the lock and sent after it is released, so a slow
            // client does not hold up the other connections.
            waiting = std::exchange(link->outbox, {});
            close = link->refused;
            cut = link->cut;
        }
        // Tested before the sending, so frames still waiting are lost, as they would be on a
        // dropped connection.
        if (cut) return peer.link.Cut();
        for (const std::string& frame : waiting) peer.Send(frame);
        // Comes after the sending, so replies queued before the refusal still reach the client.
        if (close) return peer.Close(RefusedLogin);
        // A silent client must not block the loop, because other connections may queue frames for
        // this one at any time; the short wait bounds how long those lie in the outbox.
        if (!peer.link.Readable(Poll)) continue;
        const std::optional<std::string> frame = peer.Receive();
        if (!frame) return;
        // Held until handle returns, so each request is carried out whole before another
        // connection's begins.
        const std::scoped_lock lock(directory.mutex);
        // Logged before it is parsed, so frames that are later refused appear here too.
        received.push_back(*frame);
        handle(*link, *frame);
    }
}

void EditionLobby::handle(Link& link, const std::string& text) {
    const std::optional<JsonRead> frame = JsonRead::Parse(text);
    if (!frame) {
        refused.push_back("not JSON");
        return;
    }
    // The chat line is the one request without an envelope.
    const std::string name = (*frame)["name"].Text().value_or((*frame)["message"].IsObject() ? "AddLobbyChat" : "");
    const JsonRead value = (*frame)["value"];
    if (name == "RegisterLobbyUser") {
        // Replaces whatever seat the connection had: a second registration changes the account,
        // and a failed one leaves the link without a seat.
        link.seat = directory.Verify(value["token"]);
        if (!link.seat) {
            refused.push_back(name);
            link.refused = true;
            return;
        }
        link.outbox.push_back(JsonObject().Envelope("LobbyUserRegistered"));
        return;
    }
    // Everything below this test may rely on link.seat being set.
    if (!link.seat) {
        refused.push_back(name);
        return;
    }
    if (name == "GetLobbyGames" || name == "GetAllLobbyGames") {
        std::vector<std::string> open;
        for (const EditionGame& game : directory.games) {
            // Started games stay in the directory's list but are no longer offered.
            if (!game.started) open.push_back(listed(game, link));
        }
        std::string games = "[";
        // The length test tells whether a game has been written yet: the bare bracket has length
        // 1, so the first game gets no comma and each later one does.
        for (const std::string& game : open) games += (games.size() > 1 ? "," : "") + game;
        link.outbox.push_back(JsonObject()
                                  .Raw("games", games + "]")
                                  .Envelope(name == "GetLobbyGames" ? "LobbyGameList" : "AllLobbyGameList"));
    } else if (name == "CreateLobbyGame") {
        create(link, value);
    } else if (name == "JoinLobbyGame") {
        join(link, value);
    } else if (name == "LeaveLobbyGame") {
        if (EditionGame* game = find(value["gameID"].Text())) leave(link, game->id);
    } else if (name == "StartLobbyGameEarly") {
        EditionGame* game = find(value["gameID"].Text());
        // Only the creator may start early, and only once. A refusal is logged, and the client
        // gets no reply.
        if (!game || game->started || game->creator != link.seat->account) {
            refused.push_back(name);
            return;
        }
        // Every free seat goes to the computer: a game of two with only its creator gets one.
        while (static_cast<int>(game->seats.size()) < game->players) {
            game->seats.push_back({core::AccountID::Empty(), "Computer", true});
        }
        start(*game);
    } else if (name == "UpdateLobbyGamePlayerMetadata") {
        // Acknowledged only; the metadata that was sent is not stored.
        link.outbox.push_back(JsonObject().Envelope("LobbyGamePlayerMetadataUpdated"));
    } else if (name == "GetLobbyChat") {
        // Chat lines are passed on and not kept, so the history is always empty.
        link.outbox.push_back(JsonObject().Raw("messages", "[]").Envelope("LobbyChatMessages"));
    } else if (name == "AddLobbyChat") {
        // A line goes out under the account that registered the connection, whatever the client wrote in it.
        JsonObject stamped;
        stamped.Int("timestamp", engine::Time::UtcMilliseconds())
            .Text("accountID", link.seat->account.ToString())
            .Text("screenName", link.seat->name);
        // The client's other members are copied as they came. The three stamped keys are skipped
        // so that the object does not hold them twice, with the client's value beside the lobby's.
        for (const auto& [key, json] : (*frame)["message"].Members()) {
            if (key != "timestamp" && key != "accountID" && key != "screenName") stamped.Raw(key, json);
        }
        const std::string line = JsonObject().Object("message", stamped).Envelope("LobbyChatMessageAdded");
        // The sender is among the receivers and gets its own line back.
        tell([](const Link&) { return true; }, [&](const Link&) { return line; });
    } else {
        refused.push_back(name.empty() ? "without name" : name);
    }
}

void EditionLobby::create(Link& link, const JsonRead& value) {
    // A missing count reads as 0, so a request that names neither count is refused.
    const std::int64_t players = value["numberOfPlayers"].Int().value_or(0);
    const std::int64_t computers = value["numberOfAIPlayers"].Int().value_or(0);
    // The edition has two seats, the first of them a person's: two people, or one and the computer. The players are
    // the people alone, as the lobby's games count them.
    const bool seatsOfTwo = (players == 2 && computers == 0) || (players == 1 && computers == 1);
    if (!seatsOfTwo) {
        refused.push_back("CreateLobbyGame");
        // A failed creation is answered with the same envelope as a failed join; only the message
        // text differs.
        link.outbox.push_back(JsonObject().Text("message", "lobby.create.seats").Envelope("LobbyJoinFailed"));
        return;
    }
    EditionGame game;
    game.creator = link.seat->account;
    game.name = value["name"].Text().value_or(link.seat->name + "'s Game");
    game.matchType = value["matchType"].Text().value_or("Casual");
    game.password = value["password"].Text().value_or("");
    game.game = value["game"].Text().value_or("");
    game.options = textMap(value["options"]);
    // Counts all seats, the computer's included, unlike numberOfPlayers in the request: one person
    // and one computer also make 2.
    game.players = 2;
    game.seats.push_back(*link.seat);
    if (computers == 1) game.seats.push_back({core::AccountID::Empty(), "Computer", true});
    AddGame(game);
    // The mutex has been held since the request arrived, so the last game is still the one just
    // added.
    EditionGame& added = directory.games.back();
    // Against the computer both seats are taken at once, so the game starts right after it is
    // announced. With two people only one seat is taken, and join starts the game later.
    if (static_cast<int>(added.seats.size()) == added.players) start(added);
}

void EditionLobby::join(Link& link, const JsonRead& value) {
    EditionGame* game = find(value["gameID"].Text());
    const char* failure = nullptr;
    // Has to come first, since the tests after it read the game. The first reason that applies is
    // the one reported.
    if (!game || game->started) {
        failure = "lobby.join.gone";
    } else if (game->Seats(link.seat->account)) {
        failure = "lobby.join.already";
    } else if (static_cast<int>(game->seats.size()) >= game->players) {
        // A missing password counts as an empty one, so a game without a password is joined by
        // leaving it out, while sending one to such a game fails.
        failure = "lobby.join.full";
    } else if (game->password != value["password"].Text().value_or("")) {
        failure = "lobby.join.password";
    }
    if (failure) {
        refused.push_back("JoinLobbyGame");
        link.outbox.push_back(JsonObject().Text("message", failure).Envelope("LobbyJoinFailed"));
        return;
    }
    game->seats.push_back(*link.seat);
    const EditionSeat joined = *link.seat;
    tell([](const Link&) { return true; },
         [&](const Link& viewer) {
             return JsonObject()
                 .Raw("gameSession", listed(*game, viewer))
                 .Object("account", seatOf(joined))
                 .Envelope("LobbyJoined");
         });
    // Runs after the join has been queued, so clients hear of the new player before they hear of
    // the start.
    if (static_cast<int>(game->seats.size()) == game->players) start(*game);
}

void EditionLobby::leave(Link& link, const core::GameID& id) {
    EditionGame* game = find(id.ToString());
    // Nobody can leave a started game or one they do not sit in; this is logged without a reply to
    // the client.
    if (!game || game->started || !game->Seats(link.seat->account)) {
        refused.push_back("LeaveLobbyGame");
        return;
    }
    // Computer seats are kept whatever account they carry.
    std::erase_if(game->seats,
                  [&](const EditionSeat& seat) { return !seat.computer && seat.account == link.seat->account; });
    const std::string left =
        JsonObject()
            .Text("gameID", id.ToString())
            .Object("account",
                    JsonObject().Text("accountID", link.seat->account.ToString()).Text("username", link.seat->name))
            .Envelope("LobbyLeft");
    tell([](const Link&) { return true; }, [&](const Link&) { return left; });
    // Only people keep a game open; a remaining computer seat does not.
    if (game->Humans() > 0) return;
    std::erase_if(directory.games, [&](const EditionGame& held) { return held.id == id; });
    const std::string removed = JsonObject().Text("gameID", id.ToString()).Envelope("LobbyGameRemoved");
    tell([](const Link&) { return true; }, [&](const Link&) { return removed; });
}

void EditionLobby::start(EditionGame& game) {
    // Set before anything is announced, so the game can no longer be joined, left, listed or
    // started again.
    game.started = true;
    // Runs under the mutex and before any frame is queued; the session sent to the players is
    // written only after it returns.
    if (directory.onStarted) directory.onStarted(game);
    const std::string started =
        JsonObject().Object("gameSession", directory.SessionOf(game)).Envelope("LobbyGameStarted");
    const std::string removed = JsonObject().Text("gameID", game.id.ToString()).Envelope("LobbyGameRemoved");
    // This call and the next use opposite tests, so each registered connection gets exactly one of
    // the two frames. Reading link.seat is fine here because tell checks it before it asks the
    // test.
    tell([&](const Link& link) { return game.Seats(link.seat->account); }, [&](const Link&) { return started; });
    tell([&](const Link& link) { return !game.Seats(link.seat->account); }, [&](const Link&) { return removed; });
}

// Ids are compared as text, so a client's id must be written just as ToString writes it. The
// result points into the directory's own list, so callers change the held game and not a copy.
EditionGame* EditionLobby::find(const std::optional<std::string>& id) {
    if (!id) return nullptr;
    const auto found =
        std::ranges::find_if(directory.games, [&](const EditionGame& game) { return game.id.ToString() == *id; });
    return found == directory.games.end() ? nullptr : &*found;
}

// Only queues, so the caller must hold the directory's mutex. The frame is made anew for each
// receiver, which lets its content depend on the viewer.
void EditionLobby::tell(const std::function<bool(const Link&)>& to,
                        const std::function<std::string(const Link&)>& frame) {
    for (const auto& link : links) {
        if (link->seat && to(*link)) link->outbox.push_back(frame(*link));
    }
}

std::string EditionLobby::listed(const EditionGame& game, const Link& viewer) const {
    // A lobby game counts the people's seats: the computer's come after them, and are not among the players.
    std::vector<JsonObject> seated;
    for (const EditionSeat& seat : game.seats) {
        if (!seat.computer) seated.push_back(seatOf(seat));
    }
    const std::int64_t computers = std::ranges::count(game.seats, true, &EditionSeat::computer);
    JsonObject options;
    for (const auto& [key, value] : game.options) options.Text(key, value);
    // The numbers describe people only. A game of two seats with one person and the computer gives
    // a maximum of 2 - 1 = 1, one AI player and a current count of 1; with one person waiting for
    // another they are 2, 0 and 1. Of the password, viewers learn only whether there is one.
    return JsonObject()
        .Text("GameId", game.id.ToString())
        .Text("CreatorId", game.creator.ToString())
        .Int("MaximumPlayerSessionCount", game.players - computers)
        .Int("AIPlayerCount", computers)
        .Text("Name", game.name)
        .Int("CurrentPlayerSessionCount", static_cast<std::int64_t>(seated.size()))
        .Array("PlayersInGame", seated)
        .Bool("AlreadyInGame", viewer.seat && game.Seats(viewer.seat->account))
        .Bool("HasPassword", !game.password.empty())
        .Text("MatchType", game.matchType)
        .Object("GameOptions", options)
        .Text("Game", game.game)
        .Write();
}

}  // namespace kvr::testing
