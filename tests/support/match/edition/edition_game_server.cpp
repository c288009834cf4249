/*
 * Joins persons' connections to the matches hosted for them. The connections' callbacks use the
 * stream table under the mutex and post the rest to the main thread, where hosts, join counts and
 * chat live without a lock. A numbered body is tried as chat first and otherwise goes to the
 * game's host; what the host sends returns through its sink into the person's stream. A game must
 * be hosted before its persons' joins are counted, and the match starts with the last of them.
 */
#include "support/match/edition/edition_game_server.h"

#include "core/logging/debug.h"
#include "engine/routines/main_thread.h"
#include "engine/time/time.h"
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
                                                           // Copied under the lock, so that the posted work
                                                           // needs no mutex for it. at() finds the stream
                                                           // because admit enters it before handing out its
                                                           // name.
                                                           const std::scoped_lock lock(mutex);
                                                           person = persons.at(stream);
                                                       }
                                                       onMain([this, person, body] {
                                                           if (chat(person, body)) return;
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
                                                       // The state is taken and the stream restarted in one
                                                       // main-thread task, so no body of the match can fall
                                                       // between the two.
                                                       onMain([this, person, stream] {
                                                           if (EditionGameHost* host = HostOf(person.game))
                                                               connections.Restart(stream,
                                                                                   host->Reload(person.account));
                                                       });
                                                   }}) {
    // The port is known only now that the connections exist, and it is written under the
    // directory's own mutex.
    const std::scoped_lock lock(directory.mutex);
    directory.gameServerPort = connections.Port();
}

// Cleared before the members go, so that work still queued on the main thread finds the flag false
// or gone and does not touch them. This relies on the destructor running on the main thread too,
// as nothing here waits for work that is already running.
EditionGameServer::~EditionGameServer() {
    *alive = false;
}

std::string EditionGameServer::StreamOf(const core::GameID& game, const core::AccountID& account) {
    return game.ToString() + "/" + account.ToString();
}

// The task holds the flag weakly, so it may outlive the server. The work can therefore capture
// this: it is called only while the flag is still true.
void EditionGameServer::onMain(std::function<void()> work) {
    engine::Post([alive = std::weak_ptr<bool>(alive), work = std::move(work)] {
        const auto live = alive.lock();
        if (live && *live) work();
    });
}

void EditionGameServer::Host(const EditionGame& game) {
    onMain([this, game] {
        // A second call for a game is ignored; a new entry would drop the running match with its
        // chat and join count.
        if (hosted.contains(game.id)) return;
        Hosted& entry = hosted[game.id];
        entry.game = game;
        // The sink takes the ID by value because it outlives this task and the task's copy of the
        // game.
        entry.host = std::make_unique<EditionGameHost>(
            game, seed, [this, id = game.id](const core::AccountID& account, std::string body) {
                if (onSent) onSent(account, body);
                connections.Queue(StreamOf(id, account), std::move(body));
            });
    });
}

// The entry keeps ownership, and nothing here removes entries, so the pointer holds as long as the
// server does.
EditionGameHost* EditionGameServer::HostOf(const core::GameID& game) const {
    const auto found = hosted.find(game);
    return found == hosted.end() ? nullptr : found->second.host.get();
}

std::vector<std::string> EditionGameServer::ChatOf(const core::GameID& game) const {
    const auto found = hosted.find(game);
    return found == hosted.end() ? std::vector<std::string>{} : found->second.chat;
}

std::optional<std::string> EditionGameServer::admit(const std::string& join) {
    const std::optional<JsonRead> read = JsonRead::Parse(join);
    if (!read) return std::nullopt;
    // Missing members read as absent all the way down, so the one check below also covers a join
    // without "value".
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
        // try_emplace enters the stream and tells a first join from a repeat in one step, so two
        // joins at once cannot both count. A repeat gets its stream back without a second opening
        // body.
        first = persons.try_emplace(stream, Person{session->game, session->account}).second;
    }
    if (!first) return stream;
    // Queued before this join is counted, so that it precedes whatever the match sends.
    connections.Queue(stream, JsonObject()
                                  .Text("gameSessionID", *gameSession)
                                  .Text("playerAccountID", signedIn->account.ToString())
                                  .Text("playerScreenName", signedIn->name)
                                  .Envelope("GameSessionJoined"));
    onMain([this, id = session->game] {
        const auto found = hosted.find(id);
        if (found == hosted.end()) return;
        Hosted& entry = found->second;
        // With two persons, the first join makes the count 1, which is below 2, and returns; the
        // second makes it 2 and starts the match. Once started, the count is left alone.
        if (entry.started || ++entry.joined < entry.game.Humans()) return;
        entry.started = true;
        entry.host->Start();
    });
    return stream;
}

bool EditionGameServer::chat(const Person& person, const std::string& body) {
    const std::string name = EnvelopeName(body);
    if (name != "GetGameChat" && name != "AddGameChat") return false;
    const auto found = hosted.find(person.game);
    // True although nothing is answered: the body was a chat request and must not go on to the
    // host as an answer.
    if (found == hosted.end()) return true;
    Hosted& entry = found->second;
    if (name == "GetGameChat") {
        std::string lines = "[";
        // The text is longer than "[" once it holds a line, so a comma goes before each line but
        // the first: "[a", then "[a,b".
        for (const std::string& line : entry.chat) lines += (lines.size() > 1 ? "," : "") + line;
        connections.Queue(StreamOf(person.game, person.account),
                          JsonObject().Raw("messages", lines + "]").Envelope("GameChatMessages"));
        return true;
    }
    const std::optional<JsonRead> read = JsonRead::Parse(body);
    const std::optional<std::string> text = read ? (*read)["value"]["message"]["message"].Text() : std::nullopt;
    if (!text) return true;
    std::string author;
    for (const EditionSeat& seat : entry.game.seats) {
        if (seat.account == person.account) author = seat.name;
    }
    // A line goes out under the account of the connection that wrote it, whatever the client put in it.
    const std::string line = JsonObject()
                                 .Int("timestamp", engine::Time::UtcMilliseconds())
                                 .Text("accountID", person.account.ToString())
                                 .Text("screenName", author)
                                 .Text("message", *text)
                                 .Write();
    entry.chat.push_back(line);
    const std::string added = JsonObject().Raw("message", line).Envelope("GameChatAdded");
    std::vector<std::string> readers;
    {
        // The names are copied so that the queueing below runs without the mutex, which the
        // connections' callbacks also take. The table holds only persons who have joined, the
        // writer among them; a later one gets the line through "GetGameChat".
        const std::scoped_lock lock(mutex);
        for (const auto& [stream, reader] : persons) {
            if (reader.game == person.game) readers.push_back(stream);
        }
    }
    for (const std::string& stream : readers) connections.Queue(stream, added);
    return true;
}

}  // namespace kvr::testing
