/*
 * Injects two server messages into a running edition match, a resignation and a hand-over to
 * another player, and checks the dialogs they bring up. Each test starts a game, waits until the
 * server hosts it and joins before it injects anything, because the message must name a game that
 * is on show. The resignation test then clicks its way out to the menus, with a recorder in place
 * of the real navigation to tell which menu was asked for. The hand-over test checks instead that
 * the board takes no selections.
 */
#include <gmock/gmock.h>

#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/canvas/graphics/label.h"
#include "match/model/match_model.h"
#include "match/navigation/menu_navigation.h"
#include "playmat/exit/match_exit.h"
#include "playmat/pointer/click_and_drag.h"
#include "support/engine/input_driver.h"
#include "support/engine/screenshots.h"
#include "support/match/recording_menus.h"
#include "support/playmat/edition/edition_playmat_test.h"
#include "support/playmat/edition/edition_probe.h"
#include "support/playmat/screens.h"

namespace kvr::testing {
namespace {

using ::testing::ElementsAre;

/// The ways out of the edition's match as the player meets them.
class EditionExit : public EditionPlaymatTest, public ::testing::WithParamInterface<PlaymatScreen> {
public:
    EditionExit() { OpenOffscreenWindow(GetParam().size); }

    /// A message of the game on a person's stream, in the envelope in which the match sends it.
    static std::string gameMessage(const core::GameID& game, const std::string& name, const std::string& members) {
        // The members are pasted in unescaped after the game's ID and a comma, so they must be at
        // least one JSON member without outer braces. The four closing braces end the inner value,
        // msg, the outer value and the envelope.
        return R"({"name":"SequenceMessage","value":{"msg":{"name":")" + name + R"(","value":{"gameID":")" +
               game.ToString() + R"(",)" + members + "}}}}";
    }
    std::optional<engine::Vector2> awaitControl(const std::string& name) { return AwaitControl(name, 10); }

    InputDriver user{*this};
};

TEST_P(EditionExit, TheServersResignationOfTheGameOnShowSaysTheRatingChangeAndLeadsToTheGamesInProgress) {
    const EditionGame game = StartGame(3);
    ASSERT_TRUE(StepUntil([&] { return server->HostOf(game.id) != nullptr; }, 10));
    ASSERT_TRUE(Join(game));
    const auto dialog = core::Finder::FindOrThrow<playmat::HasResignedDialogRenderer>();
    // The dialog exists before it is needed and starts hidden, so its showing later is the work of
    // the injected message.
    ASSERT_FALSE(dialog->Visible());
    ASSERT_EQ(core::Finder::FindOrThrow<match::MatchModel>()->MatchType, net::MatchType::PBM);

    // The message text holds just the game and two numbers, so the name "Ash" expected below is
    // not read from it. The change is negative on purpose to see that the minus sign is shown.
    server->Inject(game.id, ash, gameMessage(game.id, "ResignedFromGame", R"("eloChange":-12,"newEloRating":1488)"));
    ASSERT_TRUE(PlayUntil([&] { return dialog->Visible(); }, 10));
    EXPECT_EQ(dialog->username->Text(), "Ash");
    EXPECT_EQ(dialog->EloChange->Text(), "-12");
    EXPECT_EQ(dialog->NewEloScore->Text(), "1488");
    const std::optional<engine::Vector2> menusButton = awaitControl("Menus");
    ASSERT_TRUE(menusButton) << "the dialog offers its way on";
    StepFor(0.5F);
    OfferScreenshot(std::string("edition_resigned_") + GetParam().name);

    const auto menus = std::make_shared<RecordingMenus>();
    // The recorder has to be in place before the click, or the request for a menu would go past
    // it.
    match::MenuNavigation::SetNavigation(menus);
    user.Click(*menusButton);
    const bool left = PlayUntil([&] { return !menus->menus.empty(); }, 10);
    // Taken out before the assertion: a failed ASSERT_TRUE returns from the test at once and would
    // leave the recorder set for the tests that follow.
    match::MenuNavigation::SetNavigation(nullptr);
    ASSERT_TRUE(left);
    EXPECT_EQ(engine::Scenes::ActiveName(), "Menus");
    // ElementsAre also fixes the count, so a second menu request recorded by now would fail here.
    EXPECT_THAT(menus->menus, ElementsAre("continue game"));
    ReleaseMatch();
}

// The hand-over comes up over the board, says whose turn it is, and holds the board.
TEST_P(EditionExit, AHandOverShowsWhoseTurnItIsAndHoldsTheBoard) {
    const EditionGame game = StartGame(3);
    ASSERT_TRUE(StepUntil([&] { return server->HostOf(game.id) != nullptr; }, 10));
    ASSERT_TRUE(Join(game));
    const auto dialog = core::Finder::FindOrThrow<playmat::PassAndPlayDialogRenderer>();

    server->Inject(game.id, ash, gameMessage(game.id, "PassToPlayer", R"("username":"Tobin")"));
    ASSERT_TRUE(PlayUntil([&] { return dialog->Visible(); }, 10));
    EXPECT_EQ(dialog->text->Text(), "Tobin");
    // The dialog alone does not prove that the board is held, so the flag of the pointer handling
    // is checked as well.
    EXPECT_TRUE(core::Finder::FindOrThrow<playmat::WuxClickAndDrag>()->DisableSelections());
    StepFor(0.5F);
    OfferScreenshot(std::string("edition_hand_over_") + GetParam().name);
    ReleaseMatch();
}

// The screen's name becomes the suffix of the test's name, so it must be unique among the values
// and consist of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Sizes, EditionExit, ::testing::Values(PlaymatScreens[0], PlaymatScreens[2]),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvr::testing
