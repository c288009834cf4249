#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>

#include "engine/random/random.h"
#include "menus/main/game_select_menu.h"
#include "support/engine/mailbox.h"
#include "support/menus/lobby_menus_test.h"
#include "ui/dialogs/confirm_dialog.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using namespace LobbyFrames;
using ui::DialogRenderer;

/// An abrupt drop ends the link with no close frame; a clean one with a close frame of some other code than 1006.
enum class Drop { Abrupt, Clean };
enum class Point { AfterRegistration, MidList, MidFrame, InWaitingRoom };

struct LinkCut {
    Drop drop;
    Point point;
    std::int32_t seed;
};

std::string Describe(const ::testing::TestParamInfo<LinkCut>& info) {
    static constexpr const char* points[] = {"AfterRegistration", "MidList", "MidFrame", "InWaitingRoom"};
    return std::string(info.param.drop == Drop::Abrupt ? "Abrupt" : "Clean") +
           points[static_cast<int>(info.param.point)];
}

/// The lobby's open games as the peer lists them, which the test changes as it goes.
class ListedGames {
public:
    void Add(int id, const std::string& host) {
        const std::scoped_lock lock(mutex);
        ids.insert(id);
        games.push_back(Game(id, 3, {{id, host}}));
    }
    std::string List() const {
        const std::scoped_lock lock(mutex);
        return LobbyFrames::List(games);
    }
    std::set<int> Ids() const {
        const std::scoped_lock lock(mutex);
        return ids;
    }

private:
    mutable std::mutex mutex;
    std::vector<std::string> games;
    std::set<int> ids;
};

class LobbyLinkCuts : public LobbyMenusTest, public ::testing::WithParamInterface<LinkCut> {
protected:
    /// The peer lists `listed`, unless `withheld` lists are still to be left unanswered.
    void serve(int withheld) {
        auto unanswered = std::make_shared<std::atomic<int>>(withheld);
        lobby.SetAnswer([this, unanswered](const std::string& frame) -> std::vector<std::string> {
            if (!frame.starts_with(R"({"name":"GetLobbyGames")")) return {};
            if (unanswered->fetch_sub(1) > 0) return {};
            return {listed.List()};
        });
    }

    /// Remembers the close codes of the screen's socket.
    void hearCloses() {
        closing = screen().Socket()->OnClose().Subscribe(
            [codes = closes](WebSocketCloseCode code) { codes->Put(static_cast<int>(code)); });
    }

    /// Whether the screen shows exactly one row for each of these games, and nothing else.
    static bool oneRowPerGame(const std::set<int>& games) {
        if (screen().Rows().size() != games.size()) return false;
        for (const int game : games) {
            if (!row(game) || !row(game)->sceneObject().ActiveSelf()) return false;
        }
        int drawn = 0;
        for (const Ref<Transform>& child : screen().listContainer->transform().Children()) {
            if (child->sceneObject().ActiveSelf() && child->sceneObject().GetComponent<OnlineGameMenuItem>()) ++drawn;
        }
        return drawn == static_cast<int>(games.size());
    }

    ListedGames listed;
    std::shared_ptr<Mailbox<int>> closes = std::make_shared<Mailbox<int>>();
    Subscription closing;
};

using LobbyLinkCutsInTime = LobbyMenusTest;

TEST_P(LobbyLinkCuts, ACleanDropReconnectsOnceWithOneRowPerGameWhileAnAbruptOneOrAFailedReconnectEndsTheLobby) {
    const LinkCut cut = GetParam();
    SCOPED_TRACE(::testing::Message() << "seed " << cut.seed);
    SeededRandom random(cut.seed);
    const int games = random.Next(1, 5);
    for (int game = 0; game < games; ++game) listed.Add(200 + game, "Host" + std::to_string(game));
    static constexpr int clean[] = {1000, 1001, 1011, 4000};
    LobbyPeer::Ending ending;
    if (cut.drop == Drop::Clean) ending.closeCode = clean[random.Next(4)];

    if (cut.point == Point::AfterRegistration) {
        serve(1);
        Tap({"Multiplayer", "Lobby"});
        ASSERT_TRUE(lobbyUntil([&] { return !lobby.ReceivedNamed("GetLobbyGames").empty(); }));
        hearCloses();
    } else {
        serve(0);
        Tap({"Multiplayer", "Lobby"});
        ASSERT_TRUE(lobbyUntil([] { return screen().GameListInitialized(); }));
        Settle();
        hearCloses();
    }
    if (cut.point == Point::MidList) {
        // A burst of new games, of which the screen has taken some when the link drops.
        const int burst = random.Next(2, 7);
        const int taken = random.Next(burst);
        for (int game = 0; game < burst; ++game) {
            listed.Add(300 + game, "Newcomer" + std::to_string(game));
            lobby.Push(Added(Game(300 + game, 3, {{300 + game, "Newcomer"}}), 300 + game, "Newcomer"));
        }
        ASSERT_TRUE(lobbyUntil([&] { return static_cast<int>(screen().Rows().size()) == games + taken; }));
    }
    if (cut.point == Point::MidFrame) {
        // A game that the lobby began to announce and never finished.
        ending.partial = Added(Game(399, 3, {{399, "Halfway"}}), 399, "Halfway");
    }
    if (cut.point == Point::InWaitingRoom) {
        Tap(joinOf(200));
        ASSERT_TRUE(DialogRenderer::IsOpen<WaitingForPlayersDialog>());
    }
    // A game that opens while the link is down, which only the list of the next connection shows.
    listed.Add(500, "Latecomer");
    lobby.End(ending);

    if (cut.drop == Drop::Abrupt) {
        // The socket reports a link cut with no close frame as 1006, which ends the lobby without a reconnect.
        ASSERT_TRUE(lobbyUntil([] { return errorSays(RankedGameSelect::ConnectFailedKey); }, 8));
        EXPECT_EQ(closes->Take(), static_cast<int>(WebSocketCloseCode::Abnormal));
        EXPECT_EQ(lobby.Connections(), 2);
        EXPECT_FALSE(screen().Socket());
        Tap("Confirm");
        EXPECT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());
        return;
    }

    ASSERT_TRUE(lobbyUntil([&] { return lobby.Connections() == 3 && oneRowPerGame(listed.Ids()); }, 80));
    EXPECT_EQ(closes->Take(), *ending.closeCode);
    EXPECT_EQ(lobby.ReceivedNamed("RegisterLobbyUser", 3).size(), 1);
    EXPECT_FALSE(row(399));
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<ui::ErrorDialog>());
    EXPECT_EQ(DialogRenderer::IsOpen<WaitingForPlayersDialog>(), cut.point == Point::InWaitingRoom);
    // The frames that came meanwhile are all taken, and leave one row per game.
    StepFor(2);
    EXPECT_TRUE(oneRowPerGame(listed.Ids()));

    // The reconnected link drops too, and its reconnect is cut before it opens.
    lobby.Refuse(LobbyPeer::Refusal::Cut);
    const int second = clean[random.Next(4)];
    lobby.End({.closeCode = second});
    EXPECT_EQ(closes->Take(), second);
    ASSERT_TRUE(lobbyUntil([&] { return lobby.Refused() == 1; }, 40));
    // The failed connect, too, is reported as 1006: the lobby ends without waiting out the attempt's time.
    EXPECT_EQ(closes->Take(), static_cast<int>(WebSocketCloseCode::Abnormal));
    ASSERT_TRUE(lobbyUntil([] { return errorSays(RankedGameSelect::ConnectFailedKey); }, 8));
    EXPECT_EQ(lobby.Refused(), 1);
    EXPECT_EQ(lobby.Connections(), 3);
    EXPECT_FALSE(screen().Socket());
    Tap("Confirm");
    EXPECT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());
}

TEST_F(LobbyLinkCutsInTime, AReconnectThatDoesNotOpenIsGivenNinetySeconds) {
    openLobby({Game(401, 2, {{2, "Bo"}})});
    lobby.Refuse(LobbyPeer::Refusal::Stall);
    lobby.End({.closeCode = 1001});
    // The ninety seconds run from the reconnect's start; its link reaches the lobby in real time. Here they pass in
    // moments of real time, however loaded the machine, unless the transport cuts the attempt shorter than the screen.
    EXPECT_GT(screen().Socket()->Options().connectTimeout,
              std::chrono::duration<float>(RankedGameSelect::ConnectTimeout));
    ASSERT_TRUE(lobbyUntil([] { return screen().Socket()->ReadyState() == engine::WebSocketState::Connecting; }));
    ASSERT_TRUE(WaitFor([&] { return lobby.Refused() == 1; }));
    StepFor(RankedGameSelect::ConnectTimeout - 2);
    EXPECT_TRUE(screen().Socket());
    EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    ASSERT_TRUE(lobbyUntil([] { return errorSays(RankedGameSelect::ConnectFailedKey); }, 16));
    EXPECT_EQ(lobby.Refused(), 1);
    Tap("Confirm");
    EXPECT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());
}

std::vector<LinkCut> linkCuts() {
    std::vector<LinkCut> cuts;
    std::int32_t seed = 1700;
    for (const Drop drop : {Drop::Abrupt, Drop::Clean}) {
        for (const Point point : {Point::AfterRegistration, Point::MidList, Point::MidFrame, Point::InWaitingRoom}) {
            cuts.push_back({drop, point, ++seed});
        }
    }
    return cuts;
}

INSTANTIATE_TEST_SUITE_P(, LobbyLinkCuts, ::testing::ValuesIn(linkCuts()), Describe);

}  // namespace
}  // namespace kvr::testing
