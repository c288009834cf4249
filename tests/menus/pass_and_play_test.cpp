/*
 * Checks how a pass-and-play game starts from the shipped menus: through the dialog for the
 * players' names or the one for the seats, and, when such a game is saved, through the question
 * whether to continue it. The fixture launches the menus before each test, plants a save through
 * the save provider and later asks that provider whether the save still exists. The tests tap
 * controls by name and then look at the open dialogs, the preferences and the save.
 */
#include <gmock/gmock.h>

#include "app/preferences/prefs.h"
#include "app/saves/save_meta_data_provider.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "menus/continue/continue_or_restart.h"
#include "menus/main/game_select_menu.h"
#include "menus/setup/game_setup_dialogs.h"
#include "menus/setup/pass_and_play.h"
#include "support/engine/tap_targets.h"
#include "support/menus/menus_test.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using app::Prefs;
using core::Finder::FindOrThrow;
using ui::DialogRenderer;

class PassAndPlayTest : public MenusTest {
protected:
    void SetUp() override { LaunchShippedMenus(); }

    // Looks under the same scenario key and match type that saveAGame writes, so the two must
    // change together.
    static bool saved() {
        return FindOrThrow<app::SaveMetaDataProvider>()
            ->GetMetaDataForScenarioKeyAndMatchType("Default", "PassAndPlay")
            .has_value();
    }

    static PassAndPlayNameDialog& names() { return *FindOrThrow<PassAndPlayNameDialog>(); }

    static void saveAGame() {
        app::SaveMetaData saved;
        saved.gameID = core::GameID::CreateID("00000000-0000-0000-0000-000000000009");
        saved.scenarioKey = "Default";
        saved.matchType = "PassAndPlay";
        FindOrThrow<app::SaveMetaDataProvider>()->UpdateData(saved);
    }
};

TEST_F(PassAndPlayTest, TheNameDialogOffersRememberedOrNumberedNamesAndRemembersTheCount) {
    Prefs::Get().RememberedPassAndPlayUser2.Set("Bo");
    Tap({"Multiplayer", "PassAndPlay"});
    ASSERT_TRUE(DialogRenderer::IsOpen<PassAndPlayNameDialog>());
    EXPECT_EQ(names().names[0]->Text(), core::L::LT("multiplayer.passandplay.player{0}", 1));
    EXPECT_EQ(names().names[0]->Text(), "Player 1");
    EXPECT_EQ(names().names[1]->Text(), "Bo");
    // The dialog opens with the third toggle on and a fourth name field. Choosing three players
    // below takes Name4 away but keeps Name3.
    EXPECT_TRUE(names().playerCountToggles[2].Toggle->IsOn());
    EXPECT_FALSE(names().playerCountToggles[1].Toggle->IsOn());
    EXPECT_TRUE(TapPointOf("Name4").has_value());

    Tap("ThreePlayers");
    EXPECT_EQ(Prefs::Get().NumPnPPlayers.Get(), 3);
    EXPECT_FALSE(TapPointOf("Name4").has_value());
    EXPECT_TRUE(TapPointOf("Name3").has_value());

    // Slots count from one while the list counts from zero: "Di", at index 3, lands in the
    // preference for user 4.
    PassAndPlayNameDialog::SaveUsernamesForSlot({"Ann", "Bo", "Cy", "Di", "Ed"});
    EXPECT_EQ(Prefs::Get().RememberedPassAndPlayUser4.Get(), "Di");
}

TEST_F(PassAndPlayTest, ASavedGameIsContinuedOrStartedOverAndClosingTheQuestionDoesNeither) {
    saveAGame();
    Tap({"Multiplayer", "PassAndPlay"});
    ASSERT_TRUE(DialogRenderer::IsOpen<ContinueOrRestartDialog>());
    EXPECT_EQ(FindOrThrow<ContinueOrRestartDialog>()->message->text, core::L::LT("solooptions.campaign.restart"));
    user.Press(KeyCode::Escape);
    Settle();
    EXPECT_FALSE(DialogRenderer::IsOpen<ContinueOrRestartDialog>());
    EXPECT_FALSE(DialogRenderer::IsOpen<PassAndPlayNameDialog>());
    EXPECT_TRUE(saved());

    // The next answer belongs to the next question only.
    Tap("PassAndPlay");
    Tap("StartOver");
    // The dialog may need some frames to open after the tap, so the test steps until it is there;
    // by then the save must be gone.
    ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<PassAndPlayNameDialog>(); }));
    EXPECT_FALSE(saved());
}

TEST_F(PassAndPlayTest, TheMultiplayerMenusEntryAsksAboutAnySavedGameBeforeTheSeats) {
    const auto multiplayer = FindOrThrow<MultiplayerGameSelect>();
    // The round without a save comes first, while the fresh fixture has none, and must reach the
    // seats with no question.
    for (const bool withSave : {false, true}) {
        if (withSave) saveAGame();
        Tap("Multiplayer");
        multiplayer->PlayPassAndPlayMatch();
        Settle();
        if (withSave) {
            ASSERT_TRUE(DialogRenderer::IsOpen<ContinueOrRestartDialog>());
            EXPECT_FALSE(DialogRenderer::IsOpen<PassAndPlaySetupDialog>());
            Tap("StartOver");
            ASSERT_TRUE(StepUntil([] { return DialogRenderer::IsOpen<PassAndPlaySetupDialog>(); }));
            EXPECT_FALSE(saved());
        } else {
            EXPECT_TRUE(DialogRenderer::IsOpen<PassAndPlaySetupDialog>());
            EXPECT_FALSE(DialogRenderer::IsOpen<ContinueOrRestartDialog>());
        }
        // Backs out of whatever the round left open, so that the next one can tap "Multiplayer"
        // again. The limit of four keeps a dialog that won't close from looping forever; the
        // assertion after the loop then reports it.
        for (int back = 0; back < 4 && !DialogRenderer::IsOpen<GameSelectMenu>(); ++back) {
            user.Press(KeyCode::Escape);
            Settle();
        }
        ASSERT_TRUE(DialogRenderer::IsOpen<GameSelectMenu>());
    }
}

}  // namespace
}  // namespace kvr::testing
