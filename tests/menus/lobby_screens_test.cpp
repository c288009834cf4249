/*
 * Walks through the lobby's screens by taps on each of the menu displays and takes a look at every
 * stop. One test follows the road from the list through setup, create form, queue and waiting room
 * to the empty lobby; the other holds the queue open to see its leave button. The numbers in the
 * names given to `look` follow the order of the road.
 */
#include <gmock/gmock.h>

#include "app/preferences/prefs.h"
#include "core/services/finder.h"
#include "engine/canvas/graphics/image.h"
#include "menus/setup/game_setup_dialogs.h"
#include "support/engine/http_server.h"
#include "support/engine/screenshots.h"
#include "support/engine/tap_targets.h"
#include "support/menus/drop_downs.h"
#include "support/menus/lobby_menus_test.h"
#include "support/menus/screen_displays.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace LobbyFrames;
using core::Finder::FindOrThrow;

class ScreensLobbyTest : public LobbyMenusTest, public ::testing::WithParamInterface<Display> {
protected:
    void SetUp() override {
        // The display is set before the base class sets up, so the menus start out on the display
        // under test.
        UseDisplay(GetParam());
        LobbyMenusTest::SetUp();
    }

    // The alternatives are the first parts of localization keys, such as the playonline of
    // playonline.waitingForPlayers.
    void look(const std::string& screen) {
        LookAt(GetParam(), screen,
               "menus|lobby|setup|playonline|multiplayer|gameoptions|rankedselect|passandplay|dialogmessages");
    }
};

TEST_P(ScreensLobbyTest, TheLobbyRoadIsReachedByTapsAndShowsNoRawKey) {
    openLobby({Game(71, 2, {{2, "Bo"}}, "Casual", true), Game(72, 4, {{3, "Cyrillia Vandermeer"}, {4, "Di"}}),
               Game(73, 3, {{5, "Ed"}})});
    look("30_lobby");
    Tap("SeatBySeat");
    look("31_slot_setup");
    Tap("Seat2Type");
    look("32_seat_chooser");
    ASSERT_TRUE(EntryPointOf(1).has_value());
    // The second entry of the chooser makes the seat a computer's.
    user.Click(*EntryPointOf(1));
    Tap({"Back", "CreateGame"});
    look("33_create_form");
    // Like every other chip, the chosen one of each row carries a check, and the others none.
    const auto form = core::Finder::FindOrThrow<menus::ConfigureGameDialog>();
    const auto expectChecks = [&](const std::string& when) {
        for (const auto& chip :
             {form->TwoPlayersButton, form->ThreePlayersButton, form->FourPlayersButton, form->ZeroAIPlayersButton,
              form->OneAIPlayersButton, form->TwoAIPlayersButton, form->LiveButton, form->CasualButton}) {
            // The mark is judged by its alpha, so an unchosen chip may keep its Chosen child as
            // long as that is fully transparent.
            const bool checked = chip->transform().Find("Chosen")->GetComponent<engine::Image>()->color.a > 0;
            // The chosen chip is the one that cannot be pressed again.
            EXPECT_EQ(checked, !chip->Interactable()) << when << ": " << chip->Name();
        }
    };
    expectChecks("opened");
    Tap("Two");
    Settle();
    // Makes sure that the tap took effect; the check after it would also pass with the old choice
    // still in place.
    EXPECT_FALSE(form->TwoPlayersButton->Interactable());
    expectChecks("changed");
    Tap({"Back", "JoinQueue"});
    look("33_queued");
    // No matchmaking service answers here: the player hears that the queue refused, and the lobby offers it again.
    ASSERT_TRUE(WaitFor([] { return errorSays(menus::RankedGameSelect::QueueFailedKey); }));
    look("33_queue_refused");
    Tap("Confirm");
    EXPECT_TRUE(WaitFor([] { return TapPointOf("JoinQueue").has_value() && !TapPointOf("LeaveQueue"); }));
    Tap(joinOf(72));
    // Ada is the third of four, so the room does not fill up and lock, and its Back can still be
    // tapped.
    push({Joined(Game(72, 4, {{3, "Cyrillia Vandermeer"}, {4, "Di"}, {1, "Ada"}}), 1, "Ada")},
         [] { return room().Players().size() == 3; });
    look("34_waiting_room");
    Tap("Back");
    ASSERT_TRUE(lobbyUntil([] { return ui::DialogRenderer::IsOpen<menus::RankedGameSelect>(); }));
    // Sent only after the room has closed, as removing game 72 under it would bring up an error.
    push({Removed(71), Removed(72), Removed(73)}, [] { return screen().Rows().empty(); });
    look("35_lobby_empty");
    // The lobby's Back leads along its own way back, to the main menu.
    Tap({"Back", "Multiplayer", "PassAndPlaySeats"});
    look("36_pass_and_play_seats");
    Tap("Back");
}

TEST_P(ScreensLobbyTest, QueuedTheLobbyOffersToLeaveInWordsThatFitTheQueueButton) {
    // Stands in for the matchmaking service for the whole test, so that the queue is joined and
    // LeaveQueue appears instead of the refusal.
    const HttpServer matchmaking(HttpAnswer{}, Tls());
    app::Prefs::Get().MatchmakingURL.SetWithoutSave(matchmaking.Url("/mm/"));
    openLobby({Game(71, 2, {{2, "Bo"}})});
    Tap("JoinQueue");
    ASSERT_TRUE(WaitFor([] { return TapPointOf("LeaveQueue").has_value(); }));
    look("33_queued_leave");
}

// Runs every test once per display and names each run after it.
INSTANTIATE_TEST_SUITE_P(, ScreensLobbyTest, ::testing::ValuesIn(MenuDisplays()),
                         [](const auto& each) { return each.param.name; });

}  // namespace
}  // namespace kvr::testing
