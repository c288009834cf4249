#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/saves/save_data.h"
#include "app/saves/save_meta_data.h"
#include "app/services/edition_services.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/rich_label.h"
#include "menus/continue/continue_or_restart.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::match {
class MatchModel;
}

namespace kvr::menus {

class CatalogDialog;

/// The home screen of the scene "Menus": who is signed in, and one entry for each way
/// of playing and each side screen. Going back from any dialog without a return target lands here.
class GameSelectMenu : public ui::DefaultDialogRenderer, public app::IMainMenu, public IOfflineGameLoader {
public:
    static void Describe(engine::Type<GameSelectMenu>& type);

    /// The signed-in text for a remembered screen name and its id: empty without a name. The menu shows it only while a
    /// session lives.
    static std::string SignedInText(const std::optional<std::string>& screenName,
                                    const std::optional<std::string>& screenNameID);
    /// Whether a session lives, without which the menus name nobody as signed in.
    static bool SessionLives();

    engine::SequencePtr ShowMainMenu() override;
    engine::SequencePtr ShowStartUpPrompts() override;

    /// Its entry buttons become usable once the show has ended.
    engine::Routine Show() override;
    engine::Routine ActivateButtons();
    /// From the start of its animation, with the trigger "Continue" cleared.
    engine::Routine ShowWithWait();

    virtual engine::Ref<match::MatchModel> GetMatchModel();
    virtual void OpenOnlineGameSelect();
    virtual void ContinueGame();
    /// From the dialog on top, to the campaign and to the game against the computer.
    void OpenCampaignList();
    virtual void OpenOfflineGameSelect();
    /// The sign-in form, which comes back here; and the sign-out, while signed in.
    void OpenLogin();
    void OpenLogOut();
    void OpenFeedback();
    /// Hides the menu under the options, so that no edge of it shows around their smaller dialogs.
    void OpenOptions();
    /// Without a catalog yet, the menu stays, taking no input, until the load has ended, loaded or not.
    void OpenCatalog();
    /// Through the sign-in form to the friend list.
    void OpenFriendsList();
    /// Through the sign-in form to the publisher's leaderboards.
    virtual void OpenLeaderboards();
    /// From the dialog on top.
    void OpenRules();
    /// To the choice between the rule books.
    void OpenRuleBooks();
    /// Straight to the challenges, with no sign-in and no count-up.
    void OpenChallenges();
    /// To the challenges and the leaderboards.
    void OpenRankings();
    // Hooks for an edition's local games; nothing here.
    virtual void PlayOfflineGame() {}
    virtual void LoadOfflineGame(const app::SaveMetaData&) {}
    /// The save may be none when it no longer loads.
    void LoadOfflineGame(const app::SaveMetaData&, const std::optional<app::SaveData>&) override {}

    void OnStart() override;
    void OnFrame() override;

    engine::Ref<engine::SceneObject> username;
    engine::Ref<engine::RichLabel> usernameField;
    engine::Ref<engine::CanvasGroup> buttonsCanvasGroup;
    /// Shown while there is no session, and while there is one.
    engine::Ref<engine::SceneObject> signInEntry;
    engine::Ref<engine::SceneObject> signOutEntry;

private:
    engine::Routine openCatalogOnceLoaded(engine::Ref<CatalogDialog> catalog);
    void refreshSignedInText();
    /// Sign-in while there is no session, sign-out while there is one. Says whether the session came or went.
    bool showAccountEntries();

    std::optional<std::string> cachedScreenName;
    std::optional<std::string> cachedScreenNameID;
    std::optional<bool> shownSignedIn;
};

/// The bar over the menus: the remembered screen name, and the animator's flag "LoggedIn" while there is one.
class GlobalNav : public engine::Component {
public:
    static void Describe(engine::Type<GlobalNav>& type);

    void OnFrame() override;
    /// Each corner shows only while it would neither cover the top dialog's panel nor stand above a question, a message
    /// or a dialog shown over another: a tap on it there would reach past that dialog.
    void OnLateFrame() override;

    // Each from the dialog on top. The options entries do nothing while that very menu is on top.
    void OpenFriendsList();
    void OpenRules();
    /// Through the sign-in form to the publisher's leaderboards.
    void GoToLeaderboards();
    void OptionsMenu();
    void OfflineOptionsMenu();

    engine::Ref<engine::RichLabel> username;
    engine::Ref<engine::Animator> animator;
    /// The bar's buttons in the corners of the screen, and its name.
    std::vector<engine::Ref<engine::SceneObject>> corners;

private:
    bool cornerIsFree(const engine::SceneObject& corner) const;

    std::vector<engine::Ref<ui::DialogRenderer>> dialogs;
    engine::Ref<ui::DialogRenderer> shownTop;
    engine::Ref<engine::Transform> topPanel;
};

/// The sub-menu of the ways to play with others.
class MultiplayerGameSelect : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<MultiplayerGameSelect>& type);

    /// Through the sign-in form to the games in progress.
    void ContinueOnlineMatch();
    /// Through the sign-in form to the set-up of a game against friends.
    void CreateFriendMatch();
    /// Through the sign-in form to the live lobby.
    void PlayRankedMatch();
    /// To the seats of a game on this device, after asking about the one saved before.
    void PlayPassAndPlayMatch();
};

}  // namespace kvr::menus
