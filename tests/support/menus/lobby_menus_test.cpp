/*
 * Plays the lobby's side of the menus: the builders write its JSON frames as text, and the fixture
 * serves them through a scripted peer to the shipped menus. Setup points the game's config at the
 * two local servers and waits for the lobby session. A test then opens the lobby, pushes frames
 * and steps until the screen shows their effect. Server threads and the engine's frames run side
 * by side, so waiting here alternates real time with engine time, and the game service's answer is
 * kept under a lock.
 */
#include "support/menus/lobby_menus_test.h"

#include <chrono>

#include "core/localization/l.h"
#include "core/services/finder.h"
#include "menus/main/game_select_menu.h"
#include "online/lobby/lobby_session_provider.h"
#include "online/platform/platform_provider.h"
#include "support/net/session_test.h"
#include "support/online/platform_test.h"
#include "ui/dialogs/confirm_dialog.h"

namespace kvr::testing {

using namespace engine;
using namespace menus;
using core::Finder::FindOrThrow;

namespace LobbyFrames {

// The seat count and the computers are written as given, while the current count comes from the
// player list alone. A game of 4 seats with players Ada and Bob and 1 computer reports 4, 1 and 2
// in the three counts.
std::string Game(int id, int seats, std::vector<std::pair<int, std::string>> players, const std::string& type,
                 bool password, int computers) {
    std::string list;
    for (const auto& [number, name] : players) list += (list.empty() ? "" : ",") + Account(number, name);
    // The fragment brings its own trailing comma, so a game without players drops the whole field
    // and the JSON stays well formed. It also keeps `front()` from being called on an empty list.
    const std::string creator = players.empty() ? "" : R"("CreatorId":")" + GuidText(players.front().first) + "\",";
    return R"({"GameId":")" + GuidText(id) + "\"," + creator + R"("MaximumPlayerSessionCount":)" +
           std::to_string(seats) + R"(,"AIPlayerCount":)" + std::to_string(computers) +
           R"(,"CurrentPlayerSessionCount":)" + std::to_string(players.size()) + R"(,"PlayersInGame":[)" + list +
           R"(],"HasPassword":)" + (password ? "true" : "false") + R"(,"MatchType":")" + type + "\"}";
}

std::string List(const std::vector<std::string>& games) {
    std::string list;
    for (const std::string& game : games) list += (list.empty() ? "" : ",") + game;
    return R"({"name":"LobbyGameList","value":{"games":[)" + list + "]}}";
}

std::string Account(int number, const std::string& name) {
    return R"({"accountID":")" + GuidText(number) + R"(","username":")" + name + R"("})";
}

std::string Joined(const std::string& game, int number, const std::string& name) {
    return R"({"name":"LobbyJoined","value":{"gameSession":)" + game + R"(,"account":)" + Account(number, name) + "}}";
}

std::string Left(int game, int number, const std::string& name) {
    return R"({"name":"LobbyLeft","value":{"gameID":")" + GuidText(game) + R"(","account":)" + Account(number, name) +
           "}}";
}

std::string Added(const std::string& game, int creator, const std::string& name) {
    return R"({"name":"LobbyGameAdded","value":{"gameSession":)" + game + R"(,"account":)" + Account(creator, name) +
           "}}";
}

// The game's id appears only as the tail of the session id here, unlike in the frames for leaving
// and removing, which have a field for it.
std::string Started(int game) {
    return R"({"name":"LobbyGameStarted","value":{"gameSession":{"GameSessionId":"arn:game/)" + GuidText(game) +
           R"(","IpAddress":"127.0.0.1","Port":1}}})";
}

std::string Removed(int game) {
    return R"({"name":"LobbyGameRemoved","value":{"gameID":")" + GuidText(game) + "\"}}";
}

}  // namespace LobbyFrames

void LobbyMenusTest::SetUp() {
    online::PlatformProvider::SetToken(AdaToken());
    LaunchShippedMenus("LobbyURL = " + lobby.Url() + "\nGameURL = " + gameService.Url("/game/") +
                       "\nNotificationURL = \nChallengeURL = \n");
    const auto session = FindOrThrow<online::LobbySessionProvider>();
    session->InitializeWithClient("plon");
    // A failure here is fatal, so the test's body does not run without a session.
    ASSERT_TRUE(WaitFor([&] { return session->Initialized(); }));
}

void LobbyMenusTest::tapLobby() {
    if (!ui::DialogRenderer::IsOpen<MultiplayerGameSelect>()) Tap("Multiplayer");
    Tap("Lobby");
}

void LobbyMenusTest::openLobby(std::vector<std::string> games) {
    // The list is captured by value, because the lobby's threads call this after the function has
    // returned. It replaces any answer set before.
    lobby.SetAnswer([games](const std::string& frame) -> std::vector<std::string> {
        // A frame that does not read is passed over.
        if (frame.starts_with(R"({"name":"GetLobbyGames")")) return {"not JSON", LobbyFrames::List(games)};
        return {};
    });
    // The answer is in place before the tap, so the first request for games already meets it.
    tapLobby();
    ASSERT_TRUE(lobbyUntil([] { return screen().GameListInitialized(); }));
    Settle();
}

// Each step waits up to 100 ms of real time and then moves the engine on by one parse interval, so
// the default of 60 steps waits about 6 seconds at most before the last resort below.
bool LobbyMenusTest::lobbyUntil(const std::function<bool()>& condition, int steps) {
    for (int step = 0; step < steps; ++step) {
        if (condition()) return true;
        // The lobby's frames come in real time, the screen takes them in engine time. Frames that wait already are
        // no reason to stop waiting: while the screen reconnects, it takes none.
        const std::size_t waiting = screen().PendingMessages();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        (void)WaitFor([&] {
            return condition() || screen().PendingMessages() > waiting || std::chrono::steady_clock::now() > deadline;
        });
        StepFor(RankedGameSelect::ParseInterval);
    }
    // What a socket's thread still owes, such as a failed reconnect, gets real time as `StepUntil` gives it.
    return condition() || WaitFor(condition);
}

void LobbyMenusTest::push(std::initializer_list<std::string> frames, const std::function<bool()>& condition) {
    // The frames go to the newest connection, and `Push` throws when there is none yet, so the
    // lobby must be open first.
    for (const std::string& frame : frames) lobby.Push(frame);
    ASSERT_TRUE(lobbyUntil(condition));
}

RankedGameSelect& LobbyMenusTest::screen() {
    return *FindOrThrow<RankedGameSelect>();
}

Ref<OnlineGameMenuItem> LobbyMenusTest::row(int game) {
    // A game that the screen does not list gives null, so a test can also wait for a row to go.
    const auto found = screen().Rows().find(core::GameID(GuidText(game)));
    return found == screen().Rows().end() ? nullptr : found->second;
}

std::string LobbyMenusTest::joinOf(int game) {
    return "Join-" + GuidText(game);
}

WaitingForPlayersDialog& LobbyMenusTest::room() {
    return *FindOrThrow<WaitingForPlayersDialog>();
}

std::vector<std::string> LobbyMenusTest::seats() {
    std::vector<std::string> names;
    for (const auto& seat : room().uiSlots)
        names.push_back(seat.parent->ActiveInHierarchy() ? seat.nameText->text : "-");
    return names;
}

bool LobbyMenusTest::shows(const Ref<Button>& button) {
    return button->sceneObject().ActiveInHierarchy();
}

void LobbyMenusTest::answerGames(std::function<HttpAnswer(const ReceivedRequest&)> answer) {
    // The server's thread may be reading the function at this moment.
    const std::scoped_lock lock(gameMutex);
    games = std::move(answer);
}

HttpAnswer LobbyMenusTest::gameAnswer(const ReceivedRequest& request) const {
    // The lock is held while the answer runs, so it cannot be replaced halfway through. An answer
    // must not call `answerGames` itself: the mutex is not recursive.
    const std::scoped_lock lock(gameMutex);
    return games(request);
}

bool LobbyMenusTest::errorSays(const std::string& key) {
    // The check for an open dialog comes first, as the lookup after it throws when it finds none.
    return ui::DialogRenderer::IsOpen<ui::ErrorDialog>() &&
           FindOrThrow<ui::ErrorDialog>()->message->text == core::L::LT(key);
}

}  // namespace kvr::testing
