// The test edition's servers on loopback, for a player program that an end-to-end test drives: the lobby, the game
// service, the game server, and the account platform's sign-in and socket, all over TLS with an authority made at
// start. The platform lists one friend, who does not play the game yet; with --locked-game, the lobby lists a second
// stranger's game that takes that password, and prints its id after "locked". Each account signs in at the sign-in
// form with its name in lower case at "edition.invalid" and the password "lantern1"; one named by
// --outdated-account is refused there as an app too old for the service. The new-account form creates an account
// that signs in with its own e-mail and password, unless an account holds that e-mail or screen name. It prints where
// each listens, the file that holds the authority's root, and a sign-in token for each account, then "ready", and then
// the name of each request that the lobby hears; SIGTERM ends it with 0.
//
// A test steers the game server by lines on the standard input, each answered by "done LINE" once in effect:
//   cut               cuts every connection now
//   cut-after BYTES   cuts the connection that writes the next frame after that many bytes of it
//   hold MS           the next connection waits that long before it answers the upgrade
//   cut-in N BYTES    once the games have sent N more messages, cuts the connection that writes the next frame after
//                     that many bytes of it: a cut inside what one answer sets off
//   report            prints, for each hosted game, "game ID", then for each person "person ACCOUNT", "answers N"
//                     (passed to the match), "numbered N" (the client's counters, once each), "state N" and the N
//                     lines of the person's last state after a top-level element, each after "| "; then
//                     "joins N", "rejoins N", "cuts N" (those after some bytes), "refused N", "chat N" (the lines
//                     of the game's chat) and, once ended, "score ACCOUNT N" for each seat
// and the lobby by one:
//   cut-sessions      cuts the lobby session that each account's sign-in opened, as a lobby that drops it does
#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/engine.h"
#include "match/register_types.h"
#include "online/register_types.h"
#include "support/engine/test_authority.h"
#include "support/match/edition/edition_account_service.h"
#include "support/match/edition/edition_directory.h"
#include "support/match/edition/edition_game_server.h"
#include "support/match/edition/edition_game_service.h"
#include "support/match/edition/edition_json.h"
#include "support/match/edition/edition_lobby.h"
#include "support/match/edition/edition_mirror_check.h"
#include "support/online/platform_test.h"
#include "support/rules/rules_test.h"
#include "support/temporary_folder.h"

namespace kvr::testing {
namespace {

volatile std::sig_atomic_t stopping = 0;

void stop(int /*signal*/) {
    stopping = 1;
}

struct Options {
    std::vector<std::string> accounts{"Ash"};
    /// Accounts whose sign-in at the form is refused as from an app too old for the service.
    std::vector<std::string> outdated;
    int seed = 1;
    /// The password of a second stranger's game, which the lobby lists as locked; none without it.
    std::string lockedGame;
};

/// Someone who never connects, with an open game that the lobby lists to everyone.
EditionGame strangersGame() {
    EditionGame game;
    game.creator = core::AccountID::New();
    game.name = "Rowan's Game";
    game.seats.push_back({game.creator, "Rowan", false});
    return game;
}

/// The platform's profile of every player who signs in: one friend, offline, who has not played the game yet, so
/// that the friend list offers to invite them to it.
constexpr const char* SocialProfile =
    R"({"c":"Profile","v":{"roster":[{"accountId":"00000000-0000-0000-0000-00000000000a","username":"Wren+0042",)"
    R"("created":1700000000000,"online":false,"statuses":[],"clientActivity":false}],"maxRosterLimit":100}})";

/// The lines of the standard input, read on a thread of their own and taken on the main thread.
class ControlLines {
public:
    ControlLines() {
        std::thread([this] {
            for (std::string line; std::getline(std::cin, line);) {
                const std::scoped_lock lock(mutex);
                lines.push_back(line);
            }
        }).detach();
    }

    std::optional<std::string> Take() {
        const std::scoped_lock lock(mutex);
        if (lines.empty()) return std::nullopt;
        std::string line = std::move(lines.front());
        lines.pop_front();
        return line;
    }

private:
    std::mutex mutex;
    std::deque<std::string> lines;
};

void report(const EditionGameServer& server, const std::vector<EditionGame>& games) {
    const LoopbackMatchServer& connections = server.Connections();
    for (const EditionGame& game : games) {
        const EditionGameHost* host = server.HostOf(game.id);
        if (!host) continue;
        std::cout << "game " << game.id.ToString() << "\n";
        for (const EditionSeat& seat : game.seats) {
            if (seat.computer) continue;
            std::size_t answers = 0;
            for (const auto& [account, answer] : host->answers) answers += account == seat.account ? 1 : 0;
            const std::string stream = EditionGameServer::StreamOf(game.id, seat.account);
            std::cout << "person " << seat.account.ToString() << "\n"
                      << "answers " << answers << "\n"
                      << "numbered " << connections.Received(stream).size() << "\n";
            std::vector<std::string> lines;
            const auto& elements = host->ElementsOf(seat.account);
            if (!elements.empty() && elements.back().state) {
                std::istringstream text(MirrorText(*elements.back().state));
                for (std::string line; std::getline(text, line);) lines.push_back(line);
            }
            std::cout << "state " << lines.size() << "\n";
            for (const std::string& line : lines) std::cout << "| " << line << "\n";
        }
        std::cout << "joins " << connections.Joins() << "\n"
                  << "rejoins " << connections.Rejoins() << "\n"
                  << "cuts " << connections.Cuts() << "\n"
                  << "refused " << host->refused << "\n"
                  << "chat " << server.ChatOf(game.id).size() << "\n";
        if (host->match && host->match->Results) {
            for (const auto& [account, score] : host->match->Results->scores)
                std::cout << "score " << account.ToString() << " " << score << "\n";
        }
    }
}

/// A cut that waits for the games' messages: the frame after the last of them is cut after `bytes`.
struct CutIn {
    int messages = 0;
    std::size_t bytes = 0;
};

/// Does what a line of the standard input asks; false for a line that asks nothing known.
bool control(EditionGameServer& server, const std::vector<EditionGame>& games, std::optional<CutIn>& cutIn,
             const std::string& line) {
    std::istringstream words(line);
    if (std::string verb; words >> verb && verb == "cut-in") {
        CutIn cut;
        std::string rest;
        if (!(words >> cut.messages >> cut.bytes) || cut.messages < 1 || words >> rest) return false;
        cutIn = cut;
        return true;
    }
    words.clear();
    words.str(line);
    std::string verb, rest;
    long long amount = -1;
    words >> verb;
    const bool bare = !(words >> rest);
    words.clear();
    words.str(line);
    words >> verb >> amount;
    const bool counted = amount >= 0 && !(words >> rest);
    if (verb == "cut" && bare) {
        server.CutNow();
    } else if (verb == "cut-after" && counted) {
        server.CutAfter(static_cast<std::size_t>(amount));
    } else if (verb == "hold" && counted) {
        server.HoldNextUpgrade(std::chrono::milliseconds(amount));
    } else if (verb == "report" && bare) {
        report(server, games);
    } else {
        return false;
    }
    return true;
}

/// Does what a line of the standard input asks of the lobby; false for a line that asks nothing known to it.
bool controlLobby(EditionLobby& lobby, const std::string& line) {
    if (line != "cut-sessions") return false;
    lobby.CutSessions();
    return true;
}

int serve(const Options& options) {
    engine::Engine running;
    // The codec's scan and the attribute table are made once, by the last call: every type is registered before it.
    online::RegisterTypes();
    match::RegisterTypes();
    RegisterRulesTypes();

    const TemporaryFolder folder;
    const TestAuthority authority("Edition Test Authority");
    const std::filesystem::path root = folder.Write("authority.pem", authority.RootPem());
    EditionDirectory directory;
    EditionGameServer server(directory, ServerTls{authority.Issue()}, options.seed);
    // The lobby calls it on its own thread; the game server hands the game to the main thread.
    std::mutex startedMutex;
    std::vector<EditionGame> started;
    directory.onStarted = [&](const EditionGame& game) {
        {
            const std::scoped_lock lock(startedMutex);
            started.push_back(game);
        }
        server.Host(game);
    };
    EditionGameService service(directory, ServerTls{authority.Issue()});
    EditionLobby lobby(directory, ServerTls{authority.Issue()});
    EditionAccountService signIn(directory, ServerTls{authority.Issue()});
    for (const std::string& name : options.outdated) signIn.AddOutdated(name);
    lobby.AddGame(strangersGame());
    std::optional<core::GameID> locked;
    if (!options.lockedGame.empty()) {
        EditionGame game = strangersGame();
        game.name = "Marisol's Game";
        game.seats.front().name = "Marisol";
        game.password = options.lockedGame;
        locked = game.id;
        lobby.AddGame(std::move(game));
    }
    PlatformPeer social(authority);
    social.profile = SocialProfile;
    // The app adds its client's name, "Plon", to the address of the platform's socket.
    std::string socialUrl = social.Url();
    socialUrl.erase(socialUrl.rfind('/') + 1);

    std::cout << "lobby " << lobby.Url() << "\n"
              << "service " << service.Url() << "\n"
              << "game " << server.Url() << "\n"
              << "social " << socialUrl << "\n"
              << "auth " << signIn.Url() << "\n"
              << "root " << root.string() << "\n";
    if (locked) std::cout << "locked " << locked->ToString() << "\n";
    for (const std::string& name : options.accounts) {
        const core::AccountID account = core::AccountID::New();
        signIn.Add(account, name);
        std::cout << "account " << name << " " << account.ToString() << " " << directory.IssueToken(account, name)
                  << "\n";
    }
    std::cout << "ready" << std::endl;

    // The matches run on this thread, in frames of real time. Each request that reaches the lobby is named, so that a
    // test knows how far a client has come.
    ControlLines controls;
    std::optional<CutIn> cutIn;
    // A message goes out on its connection's thread after it is queued here, so the cut waits for the next frame.
    server.onSent = [&](const core::AccountID&, const std::string&) {
        if (cutIn && --cutIn->messages == 0) server.CutAfter(std::exchange(cutIn, std::nullopt)->bytes);
    };
    auto last = std::chrono::steady_clock::now();
    std::size_t heard = 0;
    while (stopping == 0) {
        const std::vector<std::string> received = lobby.Received();
        for (; heard < received.size(); ++heard) {
            const std::optional<JsonRead> frame = JsonRead::Parse(received[heard]);
            std::cout << "lobby heard " << (frame ? (*frame)["name"].Text().value_or("?") : "?") << std::endl;
        }
        for (std::optional<std::string> line = controls.Take(); line; line = controls.Take()) {
            std::vector<EditionGame> games;
            {
                const std::scoped_lock lock(startedMutex);
                games = started;
            }
            const bool known = control(server, games, cutIn, *line) || controlLobby(lobby, *line);
            std::cout << (known ? "done " : "unknown ") << *line << std::endl;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto now = std::chrono::steady_clock::now();
        running.Step(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    std::cout << "stopped" << std::endl;
    return 0;
}

}  // namespace
}  // namespace kvr::testing

int main(int argc, char** argv) {
    kvr::testing::Options options;
    CLI::App app("The test edition's lobby, game service and game server on loopback", "edition_server");
    app.add_option("--account", options.accounts, "A player to issue a sign-in token to")->take_all();
    app.add_option("--seed", options.seed, "The seed of every match's random source");
    app.add_option("--outdated-account", options.outdated,
                   "A player whose sign-in at the form is refused as from an app too old for the service")
        ->take_all();
    app.add_option("--locked-game", options.lockedGame, "The password of a second open game, listed as locked");
    CLI11_PARSE(app, argc, argv);
    std::signal(SIGTERM, kvr::testing::stop);
    std::signal(SIGINT, kvr::testing::stop);
    return kvr::testing::serve(options);
}
