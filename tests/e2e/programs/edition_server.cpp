// The test edition's servers on loopback, for a player program that an end-to-end test drives: the lobby, the game
// service and the game server, all over TLS with an authority made at start. It prints where each listens, the file
// that holds the authority's root, and a sign-in token for each account, then "ready", and then the name of each
// request that the lobby hears; SIGTERM ends it with 0.
#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "engine/engine.h"
#include "match/register_types.h"
#include "online/register_types.h"
#include "support/engine/test_authority.h"
#include "support/match/edition/edition_directory.h"
#include "support/match/edition/edition_game_server.h"
#include "support/match/edition/edition_game_service.h"
#include "support/match/edition/edition_json.h"
#include "support/match/edition/edition_lobby.h"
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
    int seed = 1;
};

/// Someone who never connects, with an open game that the lobby lists to everyone.
EditionGame strangersGame() {
    EditionGame game;
    game.creator = core::AccountID::New();
    game.name = "Rowan's Game";
    game.seats.push_back({game.creator, "Rowan", false});
    return game;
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
    directory.onStarted = [&server](const EditionGame& game) { server.Host(game); };
    EditionGameService service(directory, ServerTls{authority.Issue()});
    EditionLobby lobby(directory, ServerTls{authority.Issue()});
    lobby.AddGame(strangersGame());

    std::cout << "lobby " << lobby.Url() << "\n"
              << "service " << service.Url() << "\n"
              << "game " << server.Url() << "\n"
              << "root " << root.string() << "\n";
    for (const std::string& name : options.accounts) {
        const core::AccountID account = core::AccountID::New();
        std::cout << "account " << name << " " << account.ToString() << " " << directory.IssueToken(account, name)
                  << "\n";
    }
    std::cout << "ready" << std::endl;

    // The matches run on this thread, in frames of real time. Each request that reaches the lobby is named, so that a
    // test knows how far a client has come.
    auto last = std::chrono::steady_clock::now();
    std::size_t heard = 0;
    while (stopping == 0) {
        const std::vector<std::string> received = lobby.Received();
        for (; heard < received.size(); ++heard) {
            const std::optional<JsonRead> frame = JsonRead::Parse(received[heard]);
            std::cout << "lobby heard " << (frame ? (*frame)["name"].Text().value_or("?") : "?") << std::endl;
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
    CLI11_PARSE(app, argc, argv);
    std::signal(SIGTERM, kvr::testing::stop);
    std::signal(SIGINT, kvr::testing::stop);
    return kvr::testing::serve(options);
}
