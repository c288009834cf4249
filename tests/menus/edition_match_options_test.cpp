/*
 * Plays a real match against the test server at several screen sizes and drives its options menu
 * by clicks and keys, as a player would. The fixture keeps the menu object alive across scene
 * loads, and its helpers wait on what a probe of the screen reports before clicking or judging.
 * Each test starts a game, waits until the server hosts it, joins, and waits for a choice on the
 * board before it opens a menu or drops the session. Whether the board accepts selections serves
 * as the sign that the options pause it.
 */
#include <gmock/gmock.h>

#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/time/time.h"
#include "engine/types/type_registry.h"
#include "match/model/match_model.h"
#include "match/selection/selection_node_command_factory.h"
#include "menus/main/disconnected_alert.h"
#include "menus/options/audio_options.h"
#include "menus/options/options_menus.h"
#include "menus/register_types.h"
#include "net/session/session_provider.h"
#include "playmat/exit/match_exit.h"
#include "playmat/pointer/click_and_drag.h"
#include "support/engine/input_driver.h"
#include "support/engine/screenshots.h"
#include "support/menus/edition/edition_match_menu.h"
#include "support/playmat/edition/edition_playmat_test.h"
#include "support/playmat/edition/edition_probe.h"
#include "support/playmat/screens.h"

namespace kvr::testing {
namespace {

using core::Finder::FindOrThrow;

/// The edition's match with the menus' options on it, as the player program puts them there.
class EditionMatchOptions : public EditionPlaymatTest, public ::testing::WithParamInterface<PlaymatScreen> {
public:
    // The menu types are registered through the callback given to the base, ahead of the
    // AddComponent call in the body that needs EditionMatchMenu. The parameter can already be read
    // here because googletest sets it before it constructs the fixture.
    EditionMatchOptions()
        : EditionPlaymatTest(1, [] {
              menus::RegisterTypes();
              engine::Types::Register<EditionMatchMenu, EditionBackKeys>();
          }) {
        OpenOffscreenWindow(GetParam().size);
        const engine::Ref<engine::SceneObject> keeper = NewObject("MatchMenu");
        // Joining a match changes scenes, and an ordinary object would be destroyed with the scene
        // it was made in.
        keeper->KeepAcrossScenes();
        keeper->AddComponent<EditionMatchMenu>();
    }

    /// Steps until a choice waits for the player on a still board.
    bool awaitChoice() {
        return PlayUntil(
            [&] {
                // The factory may not exist yet while the match loads, so it is looked up again on
                // each try, and a missing one counts as not ready. The later conditions run only
                // once it is found and in a selection, which is when the current command is read.
                const auto factory = core::Finder::TryFind<match::FlavoredSelectionNodeCommandFactory>();
                return factory && factory->InSelection() && factory->CurrentCommand()->InIdle && ProbeEditionScreen();
            },
            60);
    }
    std::optional<engine::Vector2> awaitControl(const std::string& name) { return AwaitControl(name, 5); }
    /// Steps until no dialog shows and the control is gone.
    bool awaitGone(const std::string& name) {
        return PlayUntil(
            [&] {
                // A failed probe counts as not gone yet, since it says nothing about the controls.
                // The control's absence alone is not enough either, because another dialog could
                // still be on top.
                const std::optional<EditionScreen> screen = ProbeEditionScreen();
                return screen && !screen->controls.contains(name) && !shows(ui::DialogRenderer::Top());
            },
            5);
    }
    // Returns false when the control does not appear within the wait. True means just that the
    // click was sent, so callers wait for its effect themselves.
    bool click(const std::string& name) {
        const std::optional<engine::Vector2> at = awaitControl(name);
        if (!at) return false;
        user.Click(*at);
        return true;
    }
    static bool boardTakesChoices() { return !FindOrThrow<playmat::WuxClickAndDrag>()->DisableSelections(); }
    // An empty reference counts as not shown, which lets awaitGone pass in whatever Top returns
    // when no dialog is open.
    static bool shows(const engine::Ref<ui::DialogRenderer>& dialog) { return dialog && dialog->Visible(); }

    InputDriver user{*this};
};

TEST_P(EditionMatchOptions, TheMenuButtonAndTheBackKeysOpenThePlaymatOptionsWhichPauseTheBoard) {
    const EditionGame game = StartGame(3);
    // The game is joined once the server has a host for it; the start request alone does not
    // promise that.
    ASSERT_TRUE(StepUntil([&] { return server->HostOf(game.id) != nullptr; }, 10));
    ASSERT_TRUE(Join(game));
    ASSERT_TRUE(awaitChoice());
    const auto options = FindOrThrow<menus::OptionsPlaymatRenderer>();

    ASSERT_TRUE(click("Menu"));
    ASSERT_TRUE(awaitControl("Resume"));
    EXPECT_TRUE(shows(options));
    // Paused here means that the board refuses selections. The same check is made after each way
    // in and each way out.
    EXPECT_FALSE(boardTakesChoices());
    for (const char* entry : {"Resign", "Sound", "Game", "Video", "Rules", "Licence", "Leave"})
        EXPECT_TRUE(awaitControl(entry)) << entry;
    StepFor(0.5F);
    OfferScreenshot(std::string("edition_match_options_") + GetParam().name);
    ASSERT_TRUE(click("Resume"));
    ASSERT_TRUE(awaitGone("Resume"));
    EXPECT_TRUE(boardTakesChoices());

    // Escape opens them with nothing open, and Backspace goes back from them.
    user.Press(engine::KeyCode::Escape);
    ASSERT_TRUE(awaitControl("Resume"));
    EXPECT_FALSE(boardTakesChoices());
    user.Press(engine::KeyCode::Backspace);
    ASSERT_TRUE(awaitGone("Resume"));
    EXPECT_TRUE(boardTakesChoices());

    // From a dialog opened from them, one Escape comes back to them, not past them.
    user.Press(engine::KeyCode::Escape);
    ASSERT_TRUE(click("Sound"));
    ASSERT_TRUE(PlayUntil([] { return shows(FindOrThrow<menus::SoundOptionsRenderer>()); }, 5));
    StepFor(0.5F);
    user.Press(engine::KeyCode::Escape);
    // Resume showing again proves that the one Escape stopped at the options. Had it closed them
    // as well, the control would be missing and the board would take choices.
    ASSERT_TRUE(awaitControl("Resume"));
    EXPECT_FALSE(shows(FindOrThrow<menus::SoundOptionsRenderer>()));
    EXPECT_FALSE(boardTakesChoices());

    // The game options open from them too, and their switches take the player's word at once.
    ASSERT_TRUE(click("Game"));
    ASSERT_TRUE(PlayUntil([] { return shows(FindOrThrow<menus::GameOptionsRenderer>()); }, 5));
    const auto gameOptions = FindOrThrow<menus::GameOptionsRenderer>();
    // The switch is compared with its own earlier state, so the test holds whether the music
    // setting starts on or off.
    const bool muted = gameOptions->MusicMuted->IsOn();
    ASSERT_TRUE(click("Music"));
    EXPECT_NE(gameOptions->MusicMuted->IsOn(), muted);
    StepFor(0.5F);
    OfferScreenshot(std::string("edition_match_game_options_") + GetParam().name);
    user.Press(engine::KeyCode::Escape);
    ASSERT_TRUE(awaitControl("Resume"));
    EXPECT_FALSE(shows(gameOptions));

    // The resign question goes back to them when the player keeps playing.
    ASSERT_TRUE(click("Resign"));
    ASSERT_TRUE(awaitControl("KeepPlaying"));
    EXPECT_TRUE(PlayUntil([] { return shows(FindOrThrow<playmat::ResignDialogRenderer>()); }, 5));
    // Declining must land on the options with the board still paused, not back in the match.
    ASSERT_TRUE(click("KeepPlaying"));
    ASSERT_TRUE(awaitControl("Resume"));
    EXPECT_FALSE(boardTakesChoices());
}

TEST_P(EditionMatchOptions, LeaveReturnsToTheMenus) {
    const EditionGame game = StartGame(3);
    ASSERT_TRUE(StepUntil([&] { return server->HostOf(game.id) != nullptr; }, 10));
    ASSERT_TRUE(Join(game));
    ASSERT_TRUE(awaitChoice());
    user.Press(engine::KeyCode::Escape);
    ASSERT_TRUE(awaitControl("Resume"));
    // A slowed match leaves at the menus' own pace.
    engine::Time::SetScale(0.5F);
    ASSERT_TRUE(click("Leave"));
    EXPECT_TRUE(PlayUntil([] { return engine::Scenes::ActiveName() == "Menus"; }, 10)) << engine::Scenes::ActiveName();
    EXPECT_EQ(engine::Time::Scale(), 1);
}

TEST_P(EditionMatchOptions, ALostSessionInTheOnlineMatchSaysWhy) {
    const EditionGame game = StartGame(3);
    ASSERT_TRUE(StepUntil([&] { return server->HostOf(game.id) != nullptr; }, 10));
    ASSERT_TRUE(Join(game));
    ASSERT_TRUE(awaitChoice());
    // The alert is already present in the match scene, hidden, so the same object is held from
    // before the loss until it shows.
    const auto alert = FindOrThrow<menus::DisconnectedAlert>();
    EXPECT_FALSE(shows(alert));
    auto lost = std::make_shared<net::SessionProvider::Disconnected>();
    lost->Reason = net::DisconnectReasons::Timeout;
    FindOrThrow<net::SessionProvider>()->DispatchOfflineMessage(lost);
    ASSERT_TRUE(PlayUntil([&] { return shows(alert); }, 5));
    EXPECT_EQ(alert->reason->text, "Connection Timed Out");
}

// Each test runs once per chosen screen, and the screen's name becomes the suffix of the test
// name. Googletest requires these suffixes to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Screens, EditionMatchOptions, ::testing::Values(PlaymatScreens[0], PlaymatScreens[2]),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvr::testing
