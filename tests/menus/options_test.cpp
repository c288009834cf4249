/*
 * Runs the options menus and the dialogs reached from them as a player would, by pressing named
 * entries in the shipped scenes and stepping frames until things settle. Most tests set
 * preferences or device state first, open a dialog, then compare its controls with the model, the
 * stored preferences and the simulated display. Order matters throughout: what the menus read at
 * launch must be set between Restart and LaunchShippedMenus, and what a dialog reads when shown
 * must be set before it opens. A few tests check pure functions, such as the choice of a tray or
 * of the middle row, against tables.
 */
#include <gmock/gmock.h>

#include "app/audio/tamble_audio_controller.h"
#include "app/localization/change_locale.h"
#include "app/preferences/prefs.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/controls/dropdown.h"
#include "engine/controls/scroll_view.h"
#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/events/event_system.h"
#include "match/model/match_model.h"
#include "match/online/quillan_online_match.h"
#include "menus/account/eula_renderer.h"
#include "menus/account/feedback_dialog.h"
#include "menus/account/login_form.h"
#include "menus/main/game_select_menu.h"
#include "menus/options/audio_options.h"
#include "menus/options/options_menus.h"
#include "menus/options/tray_selection.h"
#include "menus/options/video_options.h"
#include "menus/progress/challenge_dialog.h"
#include "menus/progress/level_util.h"
#include "menus/rules/rules_dialog.h"
#include "menus/startup/startup_prompts.h"
#include "net/account/account_provider.h"
#include "playmat/hud/hud_renderers.h"
#include "support/engine/tap_targets.h"
#include "support/menus/menus_test.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace menus;
using app::Prefs;
using core::Finder::FindOrThrow;

class OptionsTest : public MenusTest {
protected:
    void SetUp() override { LaunchShippedMenus(); }

    // Selection is read from the button's Animator, where the dialogs show it as a bool.
    static bool selected(const Ref<Button>& button) {
        return button->sceneObject().GetComponent<Animator>()->GetBool("Selected");
    }
    // Gives the index of the selected button, or nothing if none is. A second selected button is
    // recorded as a failure but does not stop the loop, so the later index is returned.
    static std::optional<int> selectedIndex(const std::vector<Ref<Button>>& buttons) {
        std::optional<int> found;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (!selected(buttons[i])) continue;
            EXPECT_FALSE(found) << "two selected";
            found = static_cast<int>(i);
        }
        return found;
    }
    // Replaces the levels with 1 to count, so setLevels(2) leaves the player with levels 1 and 2.
    static void setLevels(int count) {
        std::vector<WuxLevel> levels;
        for (int level = 1; level <= count; ++level) levels.push_back({.Level = level});
        FindOrThrow<LevelUtil>()->Levels = levels;
    }
};

TEST_F(OptionsTest, TheMenuShowsTheEntriesOfTheSignInStateAndTheRememberedName) {
    struct Case {
        bool remembered;
        std::string name;
        std::string label;
    };
    const Case cases[] = {
        {false, "", ""},
        // Signed out, the name stays remembered for the form, but the menu does not call the player signed in.
        {false, "Ada", ""},
        {true, "", ""},
        {true, "Ada", core::L::LT("login.loggedInAs", "Ada")},
    };
    for (const Case& each : cases) {
        // Both preferences are set while the menu is closed, so that opening it has to read them
        // anew. Back then returns to the main menu, where the next round finds the Options entry.
        Prefs::Get().RememberAutoLogin.Set(each.remembered);
        Prefs::Get().RememberedScreenname.Set(each.name);
        Tap("Options");
        const auto options = FindOrThrow<OptionsMenuRenderer>();
        ASSERT_TRUE(options->Visible());
        EXPECT_EQ(options->onlineOnly.front()->ActiveSelf(), each.remembered) << each.name;
        EXPECT_EQ(options->offlineOnly.front()->ActiveSelf(), !each.remembered) << each.name;
        EXPECT_EQ(options->username->text, each.label);
        Tap("Back");
        EXPECT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
    }
    EXPECT_EQ(core::L::LT("login.loggedInAs", "Ada"), "Signed in as Ada");
}

TEST_F(OptionsTest, ASignedInPlayerSignsOutFromTheOptions) {
    Prefs::Get().RememberAutoLogin.Set(true);
    Prefs::Get().RememberedPassword.Set("secret1");
    // The entry of the menu and the button of the confirmation share a name: this press opens the
    // question, and the next one answers it.
    Tap({"Options", "SignOut"});
    ASSERT_TRUE(ui::DialogRenderer::IsOpen<LogOutConfirmation>());
    Tap("SignOut");
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
    EXPECT_FALSE(Prefs::Get().RememberAutoLogin.Get());
    EXPECT_EQ(Prefs::Get().RememberedPassword.Get(), "");
    Tap("Options");
    EXPECT_TRUE(FindOrThrow<OptionsMenuRenderer>()->offlineOnly.front()->ActiveSelf());
}

TEST_F(OptionsTest, ChangingTheUserOpensTheLoginFormEmptyUnderItsOwnTitle) {
    Prefs::Get().RememberedUser.Set("ada@example.invalid");
    Prefs::Get().RememberedPassword.Set("secret1");
    Tap("Options");
    const auto options = FindOrThrow<OptionsMenuRenderer>();
    // Changing the user comes first on purpose. The second round then finds the remembered address
    // and password in the form, which shows that opening it empty did not erase them from the
    // preferences.
    for (const bool change : {true, false}) {
        // The first round checks the start, the second that Back led from the form to the options.
        ASSERT_TRUE(options->Visible()) << "the way back from the form";
        change ? options->ChangeUser() : options->LogIn();
        Settle();
        const auto form = FindOrThrow<LoginForm>();
        ASSERT_TRUE(form->Visible()) << change;
        EXPECT_EQ(form->emailInput->Text(), change ? "" : "ada@example.invalid");
        EXPECT_EQ(form->passwordInput->Text(), change ? "" : "secret1");
        EXPECT_EQ(form->titleLabel->text, core::L::LT(change ? "login.title.change.user" : "login.title.log.in"));
        Tap("Back");
        Settle();
        // Hidden, the form keeps nothing that was in it.
        form->Hide();
        EXPECT_EQ(form->passwordInput->Text(), "") << "what the hidden form held";
    }
}

TEST_F(OptionsTest, BackBeforeTheFirstShowIsIgnored) {
    const auto options = FindOrThrow<OptionsMenuRenderer>();
    // Nothing has shown the options yet, so there is no dialog for them to go back to.
    options->GoBack();
    Settle();
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
    EXPECT_FALSE(options->Visible());
    // Nor does it bring the main menu up under the dialog that is open.
    Tap("SignIn");
    options->GoBack();
    Settle();
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<LoginForm>());
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
}

TEST_F(OptionsTest, TheEntriesOfBothOptionsGoToTheirDialogsAndTheChallengesGoOnFromTheMenu) {
    const struct {
        const char* entry;
        // A pointer to the check for one dialog type, so that entries opening different types fit
        // in one table.
        bool (*open)();
    } entries[] = {
        {"Licence", &ui::DialogRenderer::IsOpen<EulaRenderer>},
        {"Feedback", &ui::DialogRenderer::IsOpen<FeedBackDialog>},
    };
    for (const auto& [entry, open] : entries) {
        Tap({"Options", entry});
        EXPECT_TRUE(open()) << entry;
        // Goes back through whichever dialog is on top, so the table needs no name for each
        // dialog's way out.
        ui::DialogRenderer::Top()->GoBack();
        Settle();
        EXPECT_TRUE(ui::DialogRenderer::IsOpen<OptionsMenuRenderer>()) << entry;
        Tap("Back");
    }

    // The bar's short options have their own two.
    for (const auto& [entry, open] : {std::pair{"Sound", &ui::DialogRenderer::IsOpen<SoundOptionsRenderer>},
                                      std::pair{"Feedback", &ui::DialogRenderer::IsOpen<FeedBackDialog>}}) {
        Tap({"NavOptions", entry});
        EXPECT_TRUE(open()) << entry;
        ui::DialogRenderer::Top()->GoBack();
        Settle();
        EXPECT_TRUE(ui::DialogRenderer::IsOpen<OfflineOptionsMenu>()) << entry;
        Tap("Back");
    }

    // Not the end of a game: the challenges take the menu's place.
    Tap("Options");
    // Called on the renderer itself rather than through a named entry.
    FindOrThrow<OptionsMenuRenderer>()->OpenChallenges();
    Settle();
    const auto challenges = FindOrThrow<GameChallengeDialogRenderer>();
    EXPECT_TRUE(challenges->Visible());
    EXPECT_FALSE(challenges->EndOfGame()->IsEndOfGame());
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<OptionsMenuRenderer>());
}

TEST_F(OptionsTest, ThePlaymatOptionsOpenTheRulesFromTheTopDialogAndTheChallengesInItsPlace) {
    Tap("Options");
    // The playmat's renderer is added by hand into the menu scene, so the dialog it starts from is
    // the options menu on top.
    const auto playmat = Add<OptionsPlaymatRenderer>();
    playmat->OpenRules();
    Settle();
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<RulesDialog>());
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<OptionsMenuRenderer>()) << "the rules take the top dialog's place";
    Tap("Close");
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<OptionsMenuRenderer>()) << "and go back to it";

    // Unlike the rules above, the challenges are checked only for having replaced the menu, not
    // for a way back.
    playmat->ShowChallenges();
    Settle();
    const auto challenges = FindOrThrow<GameChallengeDialogRenderer>();
    EXPECT_TRUE(challenges->Visible());
    EXPECT_FALSE(challenges->EndOfGame()->IsEndOfGame());
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<OptionsMenuRenderer>());
}

TEST_F(OptionsTest, WithoutPlaymatOptionsTheOptionsButtonOfAMatchOpensTheMenusOptions) {
    // No playmat renderer has been added in this test, so the button has to fall back to the
    // menu's own options.
    Add<OptionsMenuButton>()->OpenPlaymatOptions();
    Settle();
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<OptionsMenuRenderer>());
}

TEST_F(OptionsTest, QuitAsksFirstWhereTheSceneHasTheQuestionAndOtherwiseQuitsAtOnce) {
    Tap({"Options", "Quit"});
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<QuitConfirmDialog>());
    // Denied, it goes back to the menu.
    Tap("Deny");
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<OptionsMenuRenderer>());
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<QuitConfirmDialog>());
    EXPECT_FALSE(Application::IsQuitting());
    // With the question removed from the scene, quitting has nothing to ask. The step lets the
    // destruction take effect before QuitGame runs.
    Destroy(FindOrThrow<QuitConfirmDialog>()->sceneObject());
    Step();
    FindOrThrow<OptionsMenuRenderer>()->QuitGame();
    EXPECT_TRUE(StepUntil(&Application::IsQuitting, 3));

    // Confirmed, the app quits.
    Restart();
    // The app above is already quitting, so the confirmed case needs a fresh launch.
    LaunchShippedMenus();
    Tap({"Options", "Quit"});
    ASSERT_TRUE(ui::DialogRenderer::IsOpen<QuitConfirmDialog>());
    EXPECT_FALSE(Application::IsQuitting());
    Tap("Confirm");
    EXPECT_TRUE(StepUntil(&Application::IsQuitting, 3));
}

TEST_F(OptionsTest, InAPlaymatSceneTheMenuHidesTheEntriesOfBothSignInStates) {
    // A small scene stands in for the real one: the options menu needs only the pools, the event
    // system and a screen around it. The name it is saved under is what makes it count as a
    // playmat scene.
    WriteAsset("scenes/Playmat_Solo_Phone.json",
               R"({"children": [{"use": "templates/pools"}, {"use": "templates/event_system"},
        {"name": "Menus", "use": "widgets/screen", "tag": "FastFind", "children": [{"use": "menus/options/options_menu"}]}]})");
    Scenes::Load("Playmat_Solo_Phone");
    Step(2);
    // Looked up after the load, so that this is the menu of the new scene.
    const auto options = FindOrThrow<OptionsMenuRenderer>();
    for (const bool remembered : {true, false}) {
        Prefs::Get().RememberAutoLogin.Set(remembered);
        const auto shown = Start(options->Show());
        // Show runs over several frames, and the entries are checked only once it has finished.
        ASSERT_TRUE(StepUntil([&] { return shown->IsDone(); }, 3));
        for (const auto& entry : options->onlineOnly) EXPECT_FALSE(entry->ActiveSelf()) << remembered;
        for (const auto& entry : options->offlineOnly) EXPECT_FALSE(entry->ActiveSelf()) << remembered;
        // Hidden between the rounds, so that the second Show applies the other sign-in state from
        // the start.
        options->Hide();
        Settle();
    }
}

TEST_F(OptionsTest, OnlyPlaymatScenesHideBothKindsOfEntries) {
    for (const char* name : {"Playmat", "Playmat_Phone", "Playmat_Solo", "Playmat_Solo_Phone"}) {
        // Four exact names count, not a common beginning: "Playmat_Other" below starts the same
        // way and is refused.
        EXPECT_TRUE(IsPlaymatScene(name)) << name;
    }
    for (const char* name : {"Menus", "Main", "Playmat_Other", ""}) EXPECT_FALSE(IsPlaymatScene(name)) << name;
}

TEST_F(OptionsTest, TheLicenceOpensInTheBrowserWithTheLocaleFromTheMenuAndAsItIsFromTheMatch) {
    Tap({"Options"});
    FindOrThrow<OptionsMenuRenderer>()->OpenEula();
    Step();
    // A fatal check, because back() on an empty list would be undefined. The count also shows that
    // one call opened exactly one address.
    ASSERT_EQ(device->openedAddresses.size(), 1U);
    // The menu appends the locale as a query to the stored address; the match's renderer below
    // opens the stored address unchanged.
    EXPECT_EQ(device->openedAddresses.back(), *Prefs::Get().EulaAgreementUrl.Get() + "?locale=en_US");
    Add<OptionsPlaymatRenderer>()->OpenEula();
    Step();
    ASSERT_EQ(device->openedAddresses.size(), 2U);
    EXPECT_EQ(device->openedAddresses.back(), *Prefs::Get().EulaAgreementUrl.Get());
}

TEST_F(OptionsTest, TheLicenceReadInTheAppAsksNothingAndKeepsItsPlaceFromTheSecondShowOn) {
    const auto eula = FindOrThrow<EulaRenderer>();
    // The licence is still hidden here, so the search has to include inactive objects.
    const auto scroll = eula->sceneObject().GetComponentInChildren<ScrollView>(Inactive::Include);
    ASSERT_TRUE(scroll);
    // A view one line high, so that the text scrolls, begun at its end.
    scroll->rectTransform().SetPlacement({0, 1}, {1, 1}, {-144, 40}, {0, -360});
    // Far past any end, so that a first show that did not reset the position would be noticed.
    scroll->content->SetAnchoredPosition({0, 10000});
    Tap({"Options", "Licence"});
    ASSERT_TRUE(ui::DialogRenderer::IsOpen<EulaRenderer>());
    Settle();
    // Opened from the options the licence is only for reading, so neither the box nor the button
    // that accepts it can be pressed.
    EXPECT_FALSE(TapPointOf("AcceptTerms").has_value());
    EXPECT_FALSE(TapPointOf("Proceed").has_value());
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1, 1e-3) << "the first show starts at the top";
    // A normalized y of 1 is the top and 0 the end. The reader is put at the end, the opposite of
    // where a first show starts.
    scroll->SetNormalizedPosition({0, 0});
    ASSERT_NEAR(scroll->NormalizedPosition().y, 0, 1e-3);
    // Close leads back to the options, so Licence can be pressed again without opening them first.
    Tap({"Close", "Licence"});
    Settle();
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-3);
}

TEST_F(OptionsTest, TheLicenceForcedToTheTopWithNoDialogShownOpensItselfAndTakesTheAcceptance) {
    // Removes the main menu, the dialog on top after launch. Once the step has passed there is no
    // dialog that could open the licence in its place.
    Destroy(ui::DialogRenderer::Top()->sceneObject());
    Step();
    ASSERT_FALSE(ui::DialogRenderer::Top());
    const auto eula = FindOrThrow<EulaRenderer>();
    commands::CommandUtil::Execute(eula->ShowWithLoginRequirements(true));
    // The dialog is waited for rather than expected at once, since the command may need some
    // frames to bring it up.
    ASSERT_TRUE(StepUntil([] { return ui::DialogRenderer::IsOpen<EulaRenderer>(); }, 5));
    Settle();
    // The terms are ticked first and then confirmed; the dialog must close and remember the
    // acceptance.
    Tap({"AcceptTerms", "Proceed"});
    EXPECT_FALSE(eula->Visible());
    EXPECT_TRUE(eula->TermsAccepted());
}

TEST_F(OptionsTest, TheSoundSwitchesAndSlidersCommitTheSettingsAtOnce) {
    const auto model = FindOrThrow<app::TambleAudioController>()->Model;
    ASSERT_TRUE(model);
    model->SetSFXMuted(true);
    model->SetSFXVolume(0.75F);
    // Saved before the dialog opens, so that any unsaved change seen later comes from the dialog's
    // controls.
    model->Save();
    Tap({"Options", "Sound"});
    const auto sound = FindOrThrow<SoundOptionsRenderer>();
    ASSERT_TRUE(sound->Visible());
    // These switches are on when the sound is muted, not when it plays.
    EXPECT_TRUE(sound->SoundsMuted->IsOn());
    EXPECT_FLOAT_EQ(sound->soundVolumeSlider->Value(), 0.75F);
    // The music's starting state is not set by this test, so later checks compare with its
    // opposite instead of a fixed value.
    const bool musicBefore = model->MusicMuted();
    Tap("Music");
    EXPECT_EQ(model->MusicMuted(), !musicBefore);
    EXPECT_EQ(sound->MusicMuted->IsOn(), !musicBefore);
    EXPECT_TRUE(model->SFXMuted());
    // Checked after each change: a control must save as it is moved, not wait until the dialog is
    // closed.
    EXPECT_FALSE(model->UnsavedChanges());
    sound->musicVolumeSlider->SetValue(0.25F);
    EXPECT_FLOAT_EQ(model->MusicVolume(), 0.25F);
    EXPECT_FALSE(model->UnsavedChanges());
    sound->SoundsMuted->SetIsOn(false);
    sound->soundVolumeSlider->SetValue(0.5F);
    EXPECT_FALSE(model->SFXMuted());
    EXPECT_FLOAT_EQ(model->SFXVolume(), 0.5F);
    // The two channels are independent: changing the sounds must leave the music's switch and
    // volume as they were set above.
    EXPECT_EQ(model->MusicMuted(), !musicBefore);
    EXPECT_FLOAT_EQ(model->MusicVolume(), 0.25F);
    EXPECT_FALSE(model->UnsavedChanges());

    // Hidden, the dialog no longer follows its controls.
    Tap("Back");
    // Sets the hidden switch to the opposite of the model. If the dialog still listened, the model
    // would follow and the two would be equal; with the sounds on, the switch goes to muted while
    // the model stays unmuted.
    sound->SoundsMuted->SetIsOn(!model->SFXMuted());
    EXPECT_NE(model->SFXMuted(), sound->SoundsMuted->IsOn());

    // A change made elsewhere is saved when the dialog goes.
    model->SetMusicVolume(0.5F);
    ASSERT_TRUE(model->UnsavedChanges());
    // The dialog is already hidden by Back, so it is the disabling of the component that has to
    // save the change.
    sound->SetEnabled(false);
    EXPECT_FALSE(model->UnsavedChanges());
}

// Stored trays and levels count from 1, the result counts buttons from 0. At level 2 with three
// buttons, a stored 5 is above the level, so tray 2 is chosen, which is index 1; a stored 1 is
// lower and gives index 0. At level 5 with nothing stored, tray 5 has no button and nothing is
// chosen, and a stored 4 likewise has none.
TEST_F(OptionsTest, TheTrayOfTheLevelIsChosenUnlessALowerOneIsStored) {
    struct Case {
        // Here -1 means that nothing is stored, while 0 is a stored value that matches no tray.
        int stored;
        // Empty when the player's level is not known, which chooses nothing, as does level 0.
        std::optional<int> level;
        int buttons;
        std::optional<int> index;
    };
    const Case cases[] = {
        {-1, 2, 3, 1},
        {5, 2, 3, 1},
        {1, 2, 3, 0},
        {2, 2, 3, 1},
        {0, 2, 3, std::nullopt},
        {-1, std::nullopt, 3, std::nullopt},
        {-1, 0, 3, std::nullopt},
        {-1, 5, 3, std::nullopt},
        {4, 5, 3, std::nullopt},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(TraySelectionDialog::TrayToSelect(each.stored, each.level, each.buttons), each.index)
            << each.stored << " at " << each.level.value_or(-1);
    }
}

TEST_F(OptionsTest, TheTrayDialogOpensTraysUpToTheLevelAndKeepsTheChoice) {
    setLevels(2);
    // Both stored values are out of reach, the tray above level 2 and the colour beyond the four
    // there are, so the dialog has to settle on others itself.
    Prefs::SetLastAccountInt(TraySelectionDialog::SelectedTrayKey, 5);
    Prefs::SetLastAccountInt(TraySelectionDialog::SelectedColorKey, 7);
    Tap({"Options", "Tray"});
    const auto trays = FindOrThrow<TraySelectionDialog>();
    ASSERT_TRUE(trays->Visible());
    // Which colour replaces the 7 is left open. It only has to be one of the four, be stored, and
    // be the one shown as selected.
    const int color = Prefs::GetLastAccountInt(TraySelectionDialog::SelectedColorKey, -1);
    EXPECT_GE(color, 0);
    EXPECT_LT(color, 4);
    EXPECT_EQ(selectedIndex(trays->colorList), color);
    // The stored tray 5 gives way to the tray of level 2, at index 1. The third button stays
    // locked, as it needs a level the player lacks.
    EXPECT_EQ(selectedIndex(trays->trayList), 1);
    EXPECT_TRUE(trays->trayList[0]->Interactable());
    EXPECT_TRUE(trays->trayList[1]->Interactable());
    EXPECT_FALSE(trays->trayList[2]->Interactable());

    // The two choices are stored differently: trays by number, so Tray1 stores 1, and colours by
    // index, so Color3 stores 2.
    Tap({"Tray1", "Color3"});
    EXPECT_EQ(Prefs::GetLastAccountInt(TraySelectionDialog::SelectedTrayKey, -1), 1);
    EXPECT_EQ(Prefs::GetLastAccountInt(TraySelectionDialog::SelectedColorKey, -1), 2);
    EXPECT_EQ(selectedIndex(trays->trayList), 0);
    EXPECT_EQ(selectedIndex(trays->colorList), 2);
    Tap("Back");
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<OptionsMenuRenderer>());

    // Signed in, the choice also becomes the account's own setting as the dialog is left.
    FindOrThrow<net::AccountProvider>()->Initialize(
        {.Username = "Ada+1234", .AccountID = core::AccountID("00000000-0000-0000-0000-00000000000a")});
    // The account's own setting is separate from the value kept for the last account, which
    // already holds 1 here. It stays at -1 until the dialog is left with Back.
    EXPECT_EQ(Prefs::Get().SelectedTray.Get(), -1);
    Tap({"Tray", "Tray2", "Back"});
    EXPECT_EQ(Prefs::Get().SelectedTray.Get(), 2);

    // A provider that holds no account has no setting to keep it in; the dialog is left all the same.
    FindOrThrow<net::AccountProvider>()->SetAccount(nullptr);
    Tap({"Tray", "Tray1", "Back"});
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<OptionsMenuRenderer>());
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<TraySelectionDialog>());
    // Without an account the choice still reaches the last account's value; only the account's own
    // setting is left out.
    EXPECT_EQ(Prefs::GetLastAccountInt(TraySelectionDialog::SelectedTrayKey, -1), 1);
}

TEST_F(OptionsTest, WithoutLevelsNoTrayIsOpenOrChosen) {
    FindOrThrow<LevelUtil>()->Levels.clear();
    // A stored tray does not help here: with no level reached, even tray 2 is neither selected nor
    // open.
    Prefs::SetLastAccountInt(TraySelectionDialog::SelectedTrayKey, 2);
    Tap({"Options", "Tray"});
    const auto trays = FindOrThrow<TraySelectionDialog>();
    EXPECT_EQ(selectedIndex(trays->trayList), std::nullopt);
    for (const auto& tray : trays->trayList) EXPECT_FALSE(tray->Interactable());
}

TEST_F(OptionsTest, TheDisplayOptionsShowAloneTheWindowAsItIsNotAsItWasLastStored) {
    // The stored screen must be in place before the menus launch, so the launch made by SetUp is
    // undone first.
    Restart();
    // As when the app was last left in full screen and now starts at another size, in a window.
    Prefs::Get().Screen.Set({{1920, 1080}, false});
    LaunchShippedMenus();
    ASSERT_FALSE(Screen::IsFullScreen());
    Tap({"Options", "Video"});
    const auto video = FindOrThrow<VideoOptionsRenderer>();
    // Alone: no edge of a larger dialog shows around it.
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<OptionsMenuRenderer>());
    EXPECT_TRUE(video->windowedToggle->IsOn());
    // Opening the options has replaced the stored 1920 by 1080 with the size that the window
    // really has.
    EXPECT_EQ(Prefs::Get().Screen.Get().Resolution, core::ScreenResolution::Current());
}

TEST_F(OptionsTest, APhoneOffersNeitherTheWindowsOptionsNorQuitting) {
    Restart();
    // Set between the restart and the launch, so that the menus start up as on a phone.
    device->profile.platform = RuntimePlatform::Android;
    LaunchShippedMenus();
    Tap("Options");
    EXPECT_TRUE(TapPointOf("Sound"));
    EXPECT_FALSE(TapPointOf("Video"));
    EXPECT_FALSE(TapPointOf("Quit"));
    // The entries left close up: the tray entry takes the display entry's place beside the sound entry.
    const auto options = FindOrThrow<OptionsMenuRenderer>();
    const auto at = [&](std::string_view entry) {
        // The entries share one parent, reached here through a desktop entry, which stays in the
        // hierarchy even while it is hidden.
        const Ref<Transform> found = options->desktopOnly.at(0)->transform().Parent()->Find(entry);
        return found->sceneObject().GetComponent<RectTransform>()->AnchoredPosition();
    };
    // The same height means the same row, and the greater x below means to the right of Sound.
    EXPECT_EQ(at("Tray").y, at("Sound").y);
    EXPECT_GT(at("Tray").x, at("Sound").x);
}

TEST_F(OptionsTest, TheDisplayConfirmationCountsDownAndRevertsByItself) {
    using Confirmation = ConfirmScreenChangeDialogRenderer::Confirmation;
    const auto confirm = FindOrThrow<ConfirmScreenChangeDialogRenderer>();
    // Started without waiting for it, so that the texts can be read while the countdown runs.
    Start(confirm->Show());
    std::vector<std::string> shown;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Looks at the label on every step and keeps a text only when it differs from the last
            // one, so each second appears once and in order.
            if (shown.empty() || shown.back() != confirm->timeLeftText->text)
                shown.push_back(confirm->timeLeftText->text);
            return confirm->ConfirmationStatus() != Confirmation::Waiting;
        },
        12));
    std::vector<std::string> expected;
    // Counting from 10 down to 0 gives eleven texts, with the zero shown too. The limit of 12
    // above leaves some room past the ten seconds.
    for (int seconds = 10; seconds >= 0; --seconds)
        expected.push_back(core::L::LT("settings.pc.confirmation.body", seconds));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(confirm->ConfirmationStatus(), Confirmation::Reverted);
    Settle();
    EXPECT_FALSE(confirm->Visible());

    // Answered either way, it goes back to the menu that it was opened from.
    for (const auto& [button, outcome] :
         {std::pair{"Keep", Confirmation::Confirmed}, std::pair{"Revert", Confirmation::Reverted}}) {
        // The dialog on top is remembered before the confirmation opens, because that is where
        // either answer must lead back to.
        const Ref<ui::DialogRenderer> asker = ui::DialogRenderer::Top();
        ASSERT_TRUE(asker);
        asker->Goto(Ref<ui::DialogRenderer>(confirm));
        Settle();
        // The previous round left an outcome behind, so each opening has to set the status back to
        // waiting.
        EXPECT_EQ(confirm->ConfirmationStatus(), Confirmation::Waiting) << button;
        Tap(button);
        Settle();
        EXPECT_EQ(confirm->ConfirmationStatus(), outcome) << button;
        EXPECT_FALSE(confirm->Visible()) << button;
        EXPECT_EQ(ui::DialogRenderer::Top(), asker) << button;
    }
}

TEST_F(OptionsTest, ADisplayConfirmationLeftForAnotherMenuRevertsWithoutTakingThePlayerBackFromThatMenu) {
    using Confirmation = ConfirmScreenChangeDialogRenderer::Confirmation;
    const auto confirm = FindOrThrow<ConfirmScreenChangeDialogRenderer>();
    ui::DialogRenderer::Top()->Goto(Ref<ui::DialogRenderer>(confirm));
    Settle();
    ASSERT_TRUE(confirm->Visible());
    // The bar's corners stand beside it, so the player may leave it unanswered.
    Tap("NavRules");
    ASSERT_TRUE(ui::DialogRenderer::IsOpen<RulesDialog>());
    // Runs past the end of the countdown while the rules are on top, so the change is reverted
    // without an answer.
    StepFor(confirm->confirmationTime + 1);
    EXPECT_EQ(confirm->ConfirmationStatus(), Confirmation::Reverted);
    Settle();
    // The revert must not use the way back to the main menu that Goto gave the confirmation, since
    // the player is elsewhere by now.
    EXPECT_EQ(ui::DialogRenderer::Top(), FindOrThrow<RulesDialog>());
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<RulesDialog>());
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
}

TEST_F(OptionsTest, TheDisplayOptionsShowTheWindowAsItIsAndAChangeMovesTheWindowAndIsKept) {
    const auto video = FindOrThrow<VideoOptionsRenderer>();
    // The dropdown's value is an index into the list of resolutions; at() throws if nothing valid
    // is selected.
    const auto chosen = [&] {
        return video->resolutions.at(static_cast<std::size_t>(video->resolutionDropdown->Value()));
    };
    // Reads the preference anew at each call, so that every check sees what was stored last.
    const auto stored = [] { return Prefs::Get().Screen.Get(); };
    Tap({"Options", "Video"});
    ASSERT_TRUE(video->Visible());
    EXPECT_TRUE(video->windowedToggle->IsOn());
    // The size of the test display's window, found as the second option of the list.
    EXPECT_EQ(chosen(), core::ScreenResolution(1280, 720));
    EXPECT_EQ(video->resolutionDropdown->Options().at(1), "1280 x 720");

    // A choice beyond the list is passed over.
    for (const int option : {-1, static_cast<int>(video->resolutions.size())}) video->Event_ResolutionChanged(option);
    Settle();
    // Neither -1 nor the index just past the end may reach the display, so the window keeps its
    // size.
    EXPECT_EQ(device->display.size, Vector2Int(1280, 720));

    // The third option is 1920 by 1080. Choosing it must resize the window, leave it a window and
    // store both facts.
    video->resolutionDropdown->SetValue(2);
    Settle();
    EXPECT_EQ(device->display.size, Vector2Int(1920, 1080));
    EXPECT_FALSE(device->display.fullScreen);
    EXPECT_EQ(stored().Resolution, core::ScreenResolution(1920, 1080));
    EXPECT_TRUE(stored().IsWindowed);

    // Leaving the window changes only the mode: the size stored with it stays the one chosen
    // above.
    video->windowedToggle->SetIsOn(false);
    Settle();
    EXPECT_TRUE(device->display.fullScreen);
    EXPECT_FALSE(stored().IsWindowed);
    EXPECT_EQ(stored().Resolution, core::ScreenResolution(1920, 1080));

    // Shown again, the dialog reads the mode that the window took.
    video->GoBack();
    Settle();
    Tap("Video");
    // The stored flag and this switch say windowed, the display says full screen, so after the
    // change the switch must be off.
    EXPECT_FALSE(video->windowedToggle->IsOn());
    EXPECT_EQ(chosen(), core::ScreenResolution(1920, 1080));
}

TEST_F(OptionsTest, AQualityChosenIsAppliedAndOneTheEngineLacksPutsTheListBackToTheLevelInForce) {
    Tap({"Options", "Video"});
    const auto video = FindOrThrow<VideoOptionsRenderer>();
    ASSERT_TRUE(video->qualityDropdown);
    video->qualityDropdown->SetValue(1);
    EXPECT_EQ(Screen::QualityLevel(), 1);
    // Moves the list to 0 without applying it, while level 1 stays in force. Without this
    // difference the last check would hold even if nothing put the list back.
    video->qualityDropdown->SetValueWithoutNotify(0);
    // The engine has no level 7, so the list must return from 0 to the level in force, 1.
    video->Event_QualityChanged(7);
    EXPECT_EQ(video->qualityDropdown->Value(), Screen::QualityLevel());
}

TEST_F(OptionsTest, AWindowResizedByItsUserIsWhatTheDisplayOptionsShow) {
    // Changes the display directly, as a drag of the window's edge would, without going through
    // the dialog or its list.
    device->display.SetMode({1024, 768}, false);
    Settle();
    Tap({"Options", "Video"});
    const auto video = FindOrThrow<VideoOptionsRenderer>();
    EXPECT_EQ(video->resolutions.at(static_cast<std::size_t>(video->resolutionDropdown->Value())),
              core::ScreenResolution(1024, 768));
    EXPECT_TRUE(video->windowedToggle->IsOn());
}

TEST_F(OptionsTest, ADesktopIsOfferedTheDisplayOptionsAndQuit) {
    Tap("Options");
    const auto options = FindOrThrow<OptionsMenuRenderer>();
    // Exactly two entries belong to desktops alone, the display options and quitting.
    ASSERT_EQ(options->desktopOnly.size(), 2U);
    for (const auto& entry : options->desktopOnly) EXPECT_TRUE(entry->ActiveInHierarchy());
    // Confirmed, the question quits.
    Tap({"Quit", "Confirm"});
    EXPECT_TRUE(StepUntil(&Application::IsQuitting, 3));
}

TEST_F(OptionsTest, SignedInOnADesktopTheRowsStandClearOfTheNameAboveAndWellClearOfBackBelow) {
    // Being signed in adds both the name above the rows and the entry for signing out, so this is
    // set before the menu opens.
    Prefs::Get().RememberAutoLogin.Set(true);
    Prefs::Get().RememberedScreenname.Set("Ada");
    Tap("Options");
    // Builds an upright rectangle from two opposite corners in world space, the lowest and the
    // highest, so that parts with different parents can be compared.
    const auto rectOf = [](const std::string& name) {
        const auto corners =
            Scenes::Find("OptionsMenuRenderer/Content/View/Panel/" + name)->rectTransform().WorldCorners();
        return Rect::FromMinMax(Vector2(corners[0]), Vector2(corners[2]));
    };
    // The fullest menu: five rows, from Sound and Display down to Sign out and Quit.
    ASSERT_TRUE(Scenes::Find("OptionsMenuRenderer/Content/View/Panel/Entries/Quit")->ActiveInHierarchy());
    const Rect first = rectOf("Entries/Sound"), second = rectOf("Entries/Tray"), last = rectOf("Entries/SignOut");
    // World y grows upwards, so the gap is the bottom of the upper row minus the top of the one
    // below it.
    const float rowGap = first.y - second.YMax();
    ASSERT_GT(rowGap, 0);
    // Back must stand off by more than twice the gap between rows: with rows 10 apart, it has to
    // be more than 20 below the last one.
    EXPECT_GT(last.y - rectOf("Back").YMax(), 2 * rowGap);
    EXPECT_FALSE(rectOf("SignedIn").Overlaps(first));
}

TEST_F(OptionsTest, TutorialsAndLiveOnlineMatchesNeverLastAndOtherMatchesDo) {
    const auto model = Add<match::MatchModel>();
    model->MatchType = net::MatchType::Tutorial;
    EXPECT_FALSE(PemmetOptionsMenuController::IsMatchPersistent(*model));
    model->MatchType = net::MatchType::PBM;
    // This match has no online part at all yet, and its type alone lets it last.
    EXPECT_TRUE(PemmetOptionsMenuController::IsMatchPersistent(*model));
    // An online match lasts unless it is live.
    const auto online = model->sceneObject().AddComponent<match::QuillanOnlineMatch>();
    // A session without properties says nothing about being live, so the match still lasts until
    // the property is added below.
    online->GameSession = std::make_shared<net::KVRGameSession>();
    EXPECT_TRUE(PemmetOptionsMenuController::IsMatchPersistent(*model));
    online->GameSession->GameProperties.push_back({.Key = "LiveGame", .Value = "true"});
    EXPECT_FALSE(PemmetOptionsMenuController::IsMatchPersistent(*model));
}

TEST_F(OptionsTest, TheRulesOpenOnTheFirstSectionAndARowSwitchesToItsSection) {
    Tap({"Options", "Rules"});
    const auto rules = FindOrThrow<RulesDialog>();
    ASSERT_TRUE(rules->Visible());
    const auto toc = rules->tocView;
    ASSERT_EQ(toc->sections.size(), 4U);
    EXPECT_EQ(toc->currentSection, toc->sections[0]);
    EXPECT_TRUE(toc->sections[0]->sceneObject().ActiveSelf());
    // A row shows its choice through its own flag, which has to agree with the section that is
    // open.
    EXPECT_TRUE(toc->RowOf(toc->sections[0])->GetBool(TableOfContentsView::Selected));
    EXPECT_EQ(toc->RowOf(toc->sections[2])->label->text, core::L::LT("rules.section.market"));

    // A long section read halfway down: the next one opens at its top.
    toc->scrollRect->SetNormalizedPosition({0, 0});
    // The row is given a name of its own so that Tap can find it.
    toc->RowOf(toc->sections[2])->sceneObject().SetName("MarketRow");
    Tap("MarketRow");
    EXPECT_EQ(toc->currentSection, toc->sections[2]);
    EXPECT_FALSE(toc->sections[0]->sceneObject().ActiveSelf());
    EXPECT_TRUE(toc->sections[2]->sceneObject().ActiveSelf());
    EXPECT_FALSE(toc->RowOf(toc->sections[0])->GetBool(TableOfContentsView::Selected));
    EXPECT_TRUE(toc->RowOf(toc->sections[2])->GetBool(TableOfContentsView::Selected));
    // The view scrolls the open section itself, so a switch has to exchange the scrolled content
    // as well as hide the old section.
    EXPECT_EQ(toc->scrollRect->content, Ref(&toc->sections[2]->rectTransform()));
    EXPECT_EQ(toc->scrollRect->NormalizedPosition(), Vector2(0, 1));

    // Shown again, the rows are rebuilt once and the open section stays.
    Tap("Close");
    Tap("Rules");
    EXPECT_EQ(toc->currentSection, toc->sections[2]);
    // Four sections give four rows. Rows added to the old ones instead of replacing them would
    // make eight.
    EXPECT_EQ(toc->rowContainer->ChildCount(), 4);
    EXPECT_TRUE(toc->RowOf(toc->sections[2])->GetBool(TableOfContentsView::Selected));
    EXPECT_FALSE(toc->RowOf(toc->sections[0])->GetBool(TableOfContentsView::Selected));

    // The open section chosen again stays open and goes back to its top.
    toc->scrollRect->SetNormalizedPosition({0, 0});
    // Named again, because showing the dialog anew has rebuilt the rows and the earlier name went
    // with the old one.
    toc->RowOf(toc->sections[2])->sceneObject().SetName("MarketRow");
    Tap("MarketRow");
    EXPECT_TRUE(toc->sections[2]->sceneObject().ActiveSelf());
    EXPECT_TRUE(toc->RowOf(toc->sections[2])->GetBool(TableOfContentsView::Selected));
    EXPECT_EQ(toc->scrollRect->NormalizedPosition(), Vector2(0, 1));

    // A table with no section has no first one to show.
    toc->currentSection = nullptr;
    toc->sections.clear();
    // Showing has to fall back on the first section once none is current, and taking it from an
    // empty list throws.
    EXPECT_THROW(toc->Show(), engine::ArgumentOutOfRangeException);
}

TEST_F(OptionsTest, AControllerLandsOnTheMiddleOfTheVisibleRowsOrOnTheFirstRow) {
    Tap({"Options", "Rules"});
    const auto toc = FindOrThrow<RulesDialog>()->tocView;
    const auto rowButton = [&](std::size_t i) { return toc->RowOf(toc->sections[i])->button; };
    // For one frame only the chosen row can take the focus; then all rows can again.
    const auto selectCentre = [&] {
        // Narrows the focus to one row for a moment, which forces a controller's selection to land
        // on it.
        toc->Event_SelectCenterSection(true);
        Step();
        // Collects the rows that can take the focus during that frame; the callers expect exactly
        // one.
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < toc->sections.size(); ++i)
            if (rowButton(i)->Interactable()) open.push_back(i);
        Step(2);
        for (std::size_t i = 0; i < toc->sections.size(); ++i) EXPECT_TRUE(rowButton(i)->Interactable()) << i;
        return open;
    };
    EXPECT_THAT(selectCentre(), ::testing::ElementsAre(0U));

    // Rows taller than the list, scrolled to its end: the last two show and the second of them is the middle one.
    for (std::size_t i = 0; i < toc->sections.size(); ++i) rowButton(i)->rectTransform().SetSizeDelta({460, 300});
    // The new heights need a frame before scrolling to the end means the end of the longer list.
    Step();
    toc->sectionButtonsScrollRect->SetNormalizedPosition({0, 0});
    Step();
    // Rows 2 and 3, counted from 0, are visible. The middle of two is the one at offset 1, so the
    // focus lands on row 3.
    EXPECT_THAT(selectCentre(), ::testing::ElementsAre(3U));
}

TEST_F(OptionsTest, TheRulesButtonGoesFromTheTopDialogAndBackToIt) {
    // The button sits on the main menu, but what it starts from is the dialog on top, which is the
    // main menu here.
    const auto button = FindOrThrow<GameSelectMenu>()->sceneObject().AddComponent<ShowRulesButton>();
    button->ShowRules();
    Settle();
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<RulesDialog>());
    EXPECT_FALSE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
    user.Press(KeyCode::Escape);
    Settle();
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<GameSelectMenu>());
}

// Unlike OptionsTest it launches nothing in SetUp, so that its test can build a scene in which no
// dialog has been shown.
class RulesButtonTest : public MenusTest {};

TEST_F(RulesButtonTest, WithNoDialogShownYetTheRulesButtonOpensTheRulesItself) {
    LaunchMenus();
    Build(R"({"use": "templates/event_system"})");
    // The rules dialog is in the scene but not shown, so no dialog is on top when the button is
    // pressed.
    Build(R"({"use": "widgets/screen", "children": [{"use": "menus/rules/rules_dialog"},
        {"use": "templates/ui/click_shield"}]})");
    Step(2);
    ASSERT_FALSE(ui::DialogRenderer::Top());
    Add<ShowRulesButton>()->ShowRules();
    Settle();
    EXPECT_TRUE(ui::DialogRenderer::IsOpen<RulesDialog>());
}

TEST(TableOfContents, TheMiddleVisibleRowRoundsHalvesToEven) {
    // Half the number of visible rows, with halves going to the even neighbour: 1 gives 0.5 and so
    // 0, 3 gives 1.5 and so 2, 5 gives 2.5 and so 2 again.
    const int expected[] = {0, 0, 1, 2, 2, 2, 3};
    for (int visible = 0; visible <= 6; ++visible)
        EXPECT_EQ(CenterRowIndex(visible, false), expected[visible]) << visible;
    // With the flag set the answer is the first row, where five visible rows would otherwise give
    // 2.
    EXPECT_EQ(CenterRowIndex(5, true), 0);
}

TEST_F(OptionsTest, TheQuickOptionsSwitchTheLanguageOnlyOnceItIsConfirmed) {
    // Looked up at each use, because applying a language reloads the menus and replaces the
    // dropdown.
    const auto dropdown = [] { return Scenes::Find("Language/Choice")->GetComponent<Dropdown>(); };
    const struct {
        std::vector<content::Locale> offered;
        // The position of the stored language among those offered, or -1 if it is not offered.
        // French is second of two in the first row and absent from the second.
        int shown;
    } rows[] = {{{content::Locale::en_US, content::Locale::fr_FR}, 1}, {{content::Locale::en_US}, -1}};
    Prefs::Get().SavedLocale.Set(content::Locale::fr_FR);
    Tap("NavOptions");
    ASSERT_TRUE(ui::DialogRenderer::IsOpen<OfflineOptionsMenu>());
    EXPECT_THAT(dropdown()->Options(), ::testing::ElementsAre("English", "Français", "Italiano", "Deutsch", "Español"))
        << "each language in its own words";
    EXPECT_EQ(dropdown()->Value(), 1) << "the stored language, as the menu opens";
    const auto setting = dropdown()->GetComponent<app::ChangeLocale>();
    const std::vector<content::Locale> shipped = setting->supportedLocales;
    for (const auto& [offered, shown] : rows) {
        setting->supportedLocales = offered;
        // Switching the object off and on makes it read the offered languages and the stored one
        // again.
        setting->sceneObject().SetActive(false);
        setting->sceneObject().SetActive(true);
        EXPECT_EQ(dropdown()->Value(), shown) << offered.size();
    }
    // The full list is put back before the pick below, which counts on German being at index 3.
    setting->supportedLocales = shipped;
    Prefs::Get().SavedLocale.Set(content::Locale::en_US);
    Tap("Back");

    // A pick alone changes nothing; the confirmation loads the texts, stores the language and reloads the menus.
    Tap("NavOptions");
    dropdown()->SetValue(3);
    Settle();
    EXPECT_EQ(Prefs::Get().SavedLocale.Get(), content::Locale::en_US);
    EXPECT_EQ(core::L::LT("options.language"), "Language");
    // Held only to notice the reload: the reference turns empty once the old scene's objects are
    // gone.
    const Ref<SceneObject> before = Scenes::Find("Language");
    Tap("ApplyLanguage");
    // Waiting for the main menu alone would not prove that the scene was replaced, so the old
    // object must be gone as well.
    ASSERT_TRUE(StepUntil([&] { return !before && ui::DialogRenderer::IsOpen<GameSelectMenu>(); }));
    Settle();
    EXPECT_EQ(Prefs::Get().SavedLocale.Get(), content::Locale::de_DE);
    EXPECT_EQ(core::L::LT("options.language"), "Sprache");
    Tap("NavOptions");
    EXPECT_EQ(dropdown()->Value(), 3);
    // The new language has to reach the labels in the scene too, not just the lookup.
    EXPECT_EQ(Scenes::Find("Language/Caption")->GetComponent<TextGraphic>()->text, "Sprache");
}

}  // namespace
}  // namespace kvr::testing
