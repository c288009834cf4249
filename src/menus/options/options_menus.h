#pragma once

#include <vector>

#include "engine/canvas/graphics/rich_label.h"
#include "match/model/match_model.h"
#include "ui/dialogs/dialog_renderer.h"
#include "ui/platform/platform_templates.h"

namespace kvr::menus {

/// Whether the active scene is one of the match's playmats.
bool IsPlaymatScene(const std::string& sceneName);

/// The options reached from the menus: sound, game and video settings, the rules, the licence, feedback, the board
/// tray, signing in and out, and quitting.
class OptionsMenuRenderer : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<OptionsMenuRenderer>& type);

    engine::Routine Show() override;
    /// Ignored until the first show has made the view model.
    void GoBack() override;
    void OnCreate() override;

    void ShowChangePassword();
    void OpenRules();
    void OpenFeedback();
    void OpenEula();
    void OpenEulaInApp();
    void OpenSoundOptions();
    void OpenGameOptions();
    void OpenVideoOptions();
    void OpenTraySelection();
    void OpenChallenges();
    void LogIn();
    void ChangeUser();
    /// Asks before signing out, and comes back to the main menu.
    void SignOut();
    void QuitGame();
    void Resign();
    void ReturnToMenus();

    engine::Ref<engine::RichLabel> username;
    std::vector<engine::Ref<engine::SceneObject>> offlineOnly;
    std::vector<engine::Ref<engine::SceneObject>> onlineOnly;
    std::vector<engine::Ref<engine::SceneObject>> desktopOnly;

private:
    void logIn(bool changeUser);
    bool modelMade = false;
};

/// The options opened from the playmat. Board selection is off for as long as it is open.
class OptionsPlaymatRenderer : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<OptionsPlaymatRenderer>& type);

    engine::Routine Show() override;
    void Hide() override;
    void GoBack() override;
    void OnCreate() override;

    void Resign();
    void OpenRules();
    void OpenEula();
    void OpenEulaInApp();
    void ShowChallenges();
    void OpenSoundOptions();
    void OpenGameOptions();
    void OpenVideoOptions();
    void Cancel() { Hide(); }
    void ReturnToMenus();

    std::vector<engine::Ref<engine::SceneObject>> desktopOnly;

private:
    bool modelMade = false;
};

/// The options of offline play: sound and feedback.
class OfflineOptionsMenu : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<OfflineOptionsMenu>& type);

    void OpenSoundOptions();
    void OpenFeedback();
};

/// The button that opens the options.
class OptionsMenuButton : public engine::Component {
public:
    static void Describe(engine::Type<OptionsMenuButton>& type);

    /// The playmat's options when the scene has them, else the options menu.
    void OpenPlaymatOptions();
    void OpenOptions();
};

/// Shows the buttons that suit the current match: those of a match that can be resumed later, or the others.
class PemmetOptionsMenuController : public engine::Component {
public:
    static void Describe(engine::Type<PemmetOptionsMenuController>& type);

    /// A tutorial never lasts; an online match lasts unless it is live; any other match lasts.
    static bool IsMatchPersistent(const match::MatchModel& matchModel);
    void UpdateMenuButtons();

    void OnEnable() override { UpdateMenuButtons(); }

    engine::Ref<engine::SceneObject> persistentMatchButtons;
    engine::Ref<engine::SceneObject> nonPersistentMatchButtons;
};

/// Places the current platform's game-challenge dialog under itself.
class PlatformChallengeRenderer : public engine::Component {
public:
    static void Describe(engine::Type<PlatformChallengeRenderer>& type);

    void OnStart() override;

    ui::OnDemandPlatformTemplate templates;
};

}  // namespace kvr::menus
