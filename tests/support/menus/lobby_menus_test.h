#pragma once

#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "menus/lobby/game_lobby.h"
#include "menus/lobby/ranked_game_select.h"
#include "menus/lobby/waiting_room.h"
#include "support/engine/http_server.h"
#include "support/menus/lobby_peer.h"
#include "support/menus/menus_test.h"

namespace kvr::testing {

/// Lobby frames as the lobby writes them. Players are (number, name), the number's `GuidText` their account.
namespace LobbyFrames {

/// The first player is the creator.
std::string Game(int id, int seats, std::vector<std::pair<int, std::string>> players, const std::string& type = "Live",
                 bool password = false, int computers = 0);
std::string List(const std::vector<std::string>& games);
std::string Account(int number, const std::string& name);
std::string Joined(const std::string& game, int number, const std::string& name);
std::string Left(int game, int number, const std::string& name);
std::string Added(const std::string& game, int creator, const std::string& name);
std::string Started(int game);
std::string Removed(int game);

}  // namespace LobbyFrames

/// The shipped "Menus" signed in as Ada with a lobby session, a lobby peer for both lobby connections, and a game
/// service that refuses every request, and so every seat of a live match, unless the test answers otherwise.
class LobbyMenusTest : public MenusTest {
protected:
    void SetUp() override;

    /// Taps to the live lobby from the main menu, or from the multiplayer menu that its Back leads to.
    void tapLobby();
    /// Taps through the menus to the live lobby and waits for its list, which holds these games.
    void openLobby(std::vector<std::string> games);
    /// Steps a quarter second at a time, waiting for the lobby's frames in between, until the condition holds; then,
    /// as `StepUntil` does, gives other threads real time in frames that take no engine time.
    [[nodiscard]] bool lobbyUntil(const std::function<bool()>& condition, int steps = 60);
    /// Pushes the frames on the live lobby's connection and steps until the condition holds.
    void push(std::initializer_list<std::string> frames, const std::function<bool()>& condition);

    static menus::RankedGameSelect& screen();
    static engine::Ref<menus::OnlineGameMenuItem> row(int game);
    static std::string joinOf(int game);
    static menus::WaitingForPlayersDialog& room();
    /// The names in the room's seats, "-" for a hidden seat.
    static std::vector<std::string> seats();
    static bool shows(const engine::Ref<engine::Button>& button);
    static bool errorSays(const std::string& key);

    /// The game service's answers from now on; by default every request is refused.
    void answerGames(std::function<HttpAnswer(const ReceivedRequest&)> answer);

private:
    HttpAnswer gameAnswer(const ReceivedRequest& request) const;

    // Before the server, which answers from its own thread until it is gone.
    mutable std::mutex gameMutex;
    std::function<HttpAnswer(const ReceivedRequest&)> games = [](const ReceivedRequest&) {
        return HttpAnswer{.status = 500};
    };

protected:
    LobbyPeer lobby{authority};
    HttpServer gameService{[this](const ReceivedRequest& request) { return gameAnswer(request); }, Tls()};
};

}  // namespace kvr::testing
