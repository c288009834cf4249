#include <gmock/gmock.h>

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
    Tap({"Multiplayer", "Lobby"});
    Tap("Back");
    EXPECT_FALSE(screen().Socket());

    openLobby({Game(102, 3, {{2, "Bo"}})});
    Tap(joinOf(102));
    ASSERT_TRUE(DialogRenderer::IsOpen<menus::WaitingForPlayersDialog>());
    lobby.Cut();
    ASSERT_TRUE(lobbyUntil([] { return errorSays(menus::RankedGameSelect::ConnectFailedKey); }));
}

}  // namespace
}  // namespace kvr::testing
