#include "support/match/edition/edition_game_server.h"

#include "core/logging/debug.h"
#include "engine/routines/main_thread.h"
#include "support/match/edition/edition_json.h"

namespace kvr::testing {

EditionGameServer::EditionGameServer(EditionDirectory& directory, ServerTls tls, int seed)
    : directory(directory),
      seed(seed),
      connections(LoopbackMatchServer::Options{.tls = std::move(tls),
                                               // A rejoin gets again only what was not acknowledged.
                                               .repeatChance = 0,
                                               .admit = [this](const std::string& join) { return admit(join); },
                                               .onNumbered =
                                                   [this](const std::string& stream, const std::string& body) {
                                                       Person person;
                                                       {
                                                           const std::scoped_lock lock(mutex);
                                                           person = persons.at(stream);
                                                       }
                                                       onMain([this, person, body] {
                                                           if (EditionGameHost* host = HostOf(person.game))
                                                               host->Answer(person.account, body);
                                                       });
                                                   },
                                               .onReload =
                                                   [this](const std::string& stream) {
                                                       Person person;
                                                       {
                                                           const std::scoped_lock lock(mutex);
                                                           person = persons.at(stream);
                                                       }
                                                       onMain([this, person, stream] {
                                                           if (EditionGameHost* host = HostOf(person.game))
                                                               connections.Restart(stream,
                                                                                   host->Reload(person.account));
                                                       });
                                                   }}) {
    const std::scoped_lock lock(directory.mutex);
    directory.gameServerPort = connections.Port();
}

EditionGameServer::~EditionGameServer() {
    *alive = false;
}

std::string EditionGameServer::StreamOf(const core::GameID& game, const core::AccountID& account) {
    return game.ToString() + "/" + account.ToString();
}

void EditionGameServer::onMain(std::function<void()> work) {
    engine::Post([alive = std::weak_ptr<bool>(alive), work = std::move(work)] {
        const auto live = alive.lock();
        if (live && *live) work();
    });
}

void EditionGameServer::Host(const EditionGame& game) {
    onMain([this, game] {
        if (hosted.contains(game.id)) return;
        Hosted& entry = hosted[game.id];
        entry.game = game;
        entry.host = std::make_unique<EditionGameHost>(
            game, seed, [this, id = game.id](const core::AccountID& account, std::string body) {
                if (onSent) onSent(account, body);
                connections.Queue(StreamOf(id, account), std::move(body));
            });
    });
}

EditionGameHost* EditionGameServer::HostOf(const core::GameID& game) const {
    const auto found = hosted.find(game);
    return found == hosted.end() ? nullptr : found->second.host.get();
}

std::optional<std::string> EditionGameServer::admit(const std::string& join) {
    const std::optional<JsonRead> read = JsonRead::Parse(join);
    if (!read) return std::nullopt;
    const JsonRead value = (*read)["value"];
    const std::optional<std::string> gameSession = value["gameSessionID"].Text();
    const std::optional<std::string> playerSession = value["playerSessionID"].Text();
    const std::optional<std::string> token = value["token"].Text();
    if (!gameSession || !playerSession || !token) return std::nullopt;
    const std::optional<EditionPlayerSession> session = directory.PlayerSession(*playerSession, *gameSession);
    // The session is the right to the seat, the token says who presents it: both must be the same account's.
    const std::optional<EditionSeat> signedIn = directory.VerifyText(*token);
    if (!session || !signedIn || signedIn->account != session->account) {
        core::Debug::LogWarning("[EditionGameServer] Refused a join to " + *gameSession);
        return std::nullopt;
    }
    const std::string stream = StreamOf(session->game, session->account);
    bool first = false;
    {
        const std::scoped_lock lock(mutex);
        first = persons.try_emplace(stream, Person{session->game, session->account}).second;
    }
    if (!first) return stream;
    connections.Queue(stream, JsonObject()
                                  .Text("gameSessionID", *gameSession)
                                  .Text("playerAccountID", signedIn->account.ToString())
                                  .Text("playerScreenName", signedIn->name)
                                  .Envelope("GameSessionJoined"));
    onMain([this, id = session->game] {
        const auto found = hosted.find(id);
        if (found == hosted.end()) return;
        Hosted& entry = found->second;
        if (entry.started || ++entry.joined < entry.game.Humans()) return;
        entry.started = true;
        entry.host->Start();
    });
    return stream;
}

}  // namespace kvr::testing
