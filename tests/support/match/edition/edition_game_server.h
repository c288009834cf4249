#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "support/match/edition/edition_directory.h"
#include "support/match/edition/edition_game_host.h"
#include "support/match/match_server.h"

namespace kvr::testing {

/// The game server of the fixture edition on loopback, over TLS only. It hosts the match of each game that the lobby
/// starts with an `EditionGameHost` on the main thread, to which its connections post. A join must name a player
/// session of that game's and carry the token of that session's account (else "JoinGameError"); each seated person
/// has a stream of its own, numbered from "00000000" and opened by "GameSessionJoined". The match starts once every
/// person has joined. A client's answers reach the match once each, with the account of their connection. After a
/// fast rejoin the stream resends what is unacknowledged; after a join that starts over (a reload) it numbers from
/// the start again with the person's state and the offer that waits for it. It keeps each game's chat: "GetGameChat"
/// has the lines so far back, and a line of "AddGameChat" goes to every person of the game who has joined, under the
/// name and account of the one who wrote it.
class EditionGameServer {
public:
    /// Listens, and tells the directory where.
    EditionGameServer(EditionDirectory& directory, ServerTls tls, int seed = 1);
    ~EditionGameServer();
    EditionGameServer(const EditionGameServer&) = delete;
    EditionGameServer& operator=(const EditionGameServer&) = delete;

    /// Hosts a started game; any thread, such as the lobby's in the directory's `onStarted`. The host is made on the
    /// main thread.
    void Host(const EditionGame& game);
    /// The host of a game once made; main thread. Null before.
    EditionGameHost* HostOf(const core::GameID& game) const;
    /// The chat lines of a hosted game so far, as they went out; main thread.
    std::vector<std::string> ChatOf(const core::GameID& game) const;

    /// "wss://127.0.0.1:port/game".
    std::string Url() const { return connections.Url(); }
    int Port() const { return connections.Port(); }
    /// Cuts every connection now.
    void CutNow() { connections.CutAll(); }
    /// Cuts the connection that writes the next frame after that many bytes of it.
    void CutAfter(std::size_t bytes) { connections.CutNextFrameAfter(bytes); }
    /// The next connection waits that long before it answers the upgrade.
    void HoldNextUpgrade(std::chrono::milliseconds hold) { connections.HoldNextUpgrade(hold); }
    /// Until `AdmitUpgrades`, each new connection is held that long and cut before it answers.
    void RefuseUpgrades(std::chrono::milliseconds hold) { connections.RefuseUpgrades(hold); }
    void AdmitUpgrades() { connections.AdmitUpgrades(); }

    /// A body of the test's own on a person's stream, numbered in turn with the match's, such as a frame that is not
    /// JSON. Main thread, so that it falls between two of the host's bodies.
    void Inject(const core::GameID& game, const core::AccountID& account, std::string body) {
        connections.Queue(StreamOf(game, account), std::move(body));
    }
    /// Told of each body that a host sends to a person, on the main thread as it is queued.
    std::function<void(const core::AccountID& account, const std::string& body)> onSent;

    /// The stream of a person of a game.
    static std::string StreamOf(const core::GameID& game, const core::AccountID& account);
    const LoopbackMatchServer& Connections() const { return connections; }

private:
    struct Hosted {
        EditionGame game;
        std::unique_ptr<EditionGameHost> host;
        int joined = 0;
        bool started = false;
        /// The chat lines written so far, as they went out.
        std::vector<std::string> chat;
    };
    struct Person {
        core::GameID game;
        core::AccountID account;
    };

    std::optional<std::string> admit(const std::string& join);
    /// Answers a chat request of a person; false for any other body. Main thread.
    bool chat(const Person& person, const std::string& body);
    /// On the main thread, while this server lives.
    void onMain(std::function<void()> work);

    EditionDirectory& directory;
    const int seed;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    /// Main thread only.
    std::map<core::GameID, Hosted> hosted;
    mutable std::mutex mutex;
    /// The streams, by name. Guarded by `mutex`.
    std::map<std::string, Person> persons;
    /// Declared last: its threads use all of the above.
    LoopbackMatchServer connections;
};

}  // namespace kvr::testing
