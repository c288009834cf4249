#include <gmock/gmock.h>

#include "engine/random/random.h"
#include "menus/main/game_select_menu.h"

#include "support/menus/lobby_menus_test.h"
#include "support/net/session_test.h"
#include "ui/dialogs/confirm_dialog.h"

namespace kvr::testing {
namespace {

using namespace LobbyFrames;
using ui::DialogRenderer;

using LiveLobbyThreads = LobbyMenusTest;

TEST_F(LiveLobbyThreads, FramesThatArriveWhileTheScreenHidesOrCutsGoNowhere) {
    openLobby({Game(101, 2, {{2, "Bo"}})});
    for (int game = 110; game < 140; ++game) lobby.Push(Added(Game(game, 2, {{3, "Cy"}}), 3, "Cy"));
    ASSERT_TRUE(lobbyUntil([] { return screen().Rows().size() > 2; }));
    // Hidden in the middle of the burst: the socket goes, and what it still hears is dropped.
    Tap("Back");
    EXPECT_FALSE(screen().Socket());
    EXPECT_TRUE(screen().Rows().empty());
    StepFor(1);
    EXPECT_EQ(screen().PendingMessages(), 0);

    // Going back before the connection is open drops it during the open.
    tapLobby();
    Tap("Back");
    EXPECT_FALSE(screen().Socket());

    openLobby({Game(102, 3, {{2, "Bo"}})});
    Tap(joinOf(102));
    ASSERT_TRUE(DialogRenderer::IsOpen<menus::WaitingForPlayersDialog>());
    lobby.Cut();
    ASSERT_TRUE(lobbyUntil([] { return errorSays(menus::RankedGameSelect::ConnectFailedKey); }));
}

TEST_F(LiveLobbyThreads, TheConnectionMayBeDroppedAtAnyMomentOfItsOpening) {
    engine::SeededRandom random(1717);
    for (int attempt = 0; attempt < 12; ++attempt) {
        SCOPED_TRACE(attempt);
        const int connections = lobby.Connections();
        tapLobby();
        // Gone before the link is asked for, while it opens, or as the registration comes in.
        switch (random.Next(3)) {
            case 1:
                ASSERT_TRUE(WaitFor([&] { return lobby.Connections() > connections; }));
                break;
            case 2:
                ASSERT_TRUE(WaitFor([&] {
                    return lobby.Connections() > connections && !lobby.ReceivedNamed("RegisterLobbyUser").empty();
                }));
                break;
            default:
                break;
        }
        // The spinner of the list that has not come covers the lobby; the back key leaves it all the same.
        user.Press(engine::KeyCode::Escape);
        Settle();
        EXPECT_FALSE(screen().Socket());
        StepFor(0.5F);
        EXPECT_EQ(screen().PendingMessages(), 0);
        EXPECT_FALSE(DialogRenderer::IsOpen<ui::ErrorDialog>());
    }
    openLobby({Game(103, 2, {{2, "Bo"}})});
    EXPECT_EQ(screen().Rows().size(), 1);
}

TEST_F(LiveLobbyThreads, TheRoomHearsItsSocketsErrorOnTheMainThreadAndOpensItsSeatsAgain) {
    openLobby({Game(104, 2, {{2, "Bo"}})});
    Tap(joinOf(104));
    ASSERT_TRUE(DialogRenderer::IsOpen<menus::WaitingForPlayersDialog>());
    push({Joined(Game(104, 2, {{2, "Bo"}, {1, "Ada"}}), 1, "Ada")}, [] { return room().PreventingLobbyChanges(); });
    // The link closes, and its reconnect fails: the socket reports the error on its own thread.
    lobby.Refuse(LobbyPeer::Refusal::Cut);
    lobby.End({.closeCode = 1001});
    ASSERT_TRUE(lobbyUntil([] { return !room().PreventingLobbyChanges(); }));
    ASSERT_TRUE(lobbyUntil([] { return errorSays(menus::RankedGameSelect::ConnectFailedKey); }));
    Tap("Confirm");
    EXPECT_TRUE(DialogRenderer::IsOpen<menus::GameSelectMenu>());
}

TEST_F(LiveLobbyThreads, TheOpenConnectionIsPingedUntilItGoesOrTheScreenLetsItGo) {
    openLobby({Game(101, 2, {{2, "Bo"}})});
    EXPECT_TRUE(screen().Pinging());
    Tap("Back");
    EXPECT_FALSE(screen().Pinging());

    openLobby({Game(101, 2, {{2, "Bo"}})});
    EXPECT_TRUE(screen().Pinging());
    lobby.Cut();
    ASSERT_TRUE(lobbyUntil([] { return errorSays(menus::RankedGameSelect::ConnectFailedKey); }));
    EXPECT_FALSE(screen().Pinging());
}

}  // namespace
}  // namespace kvr::testing
