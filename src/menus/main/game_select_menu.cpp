/*
 * Carries the player from the home screen, the bar over the menus and the multiplayer sub-menu to
 * the other dialogs. Some entries go through the sign-in form and tell it where to continue, the
 * others go straight on, and a few start from whichever dialog is on top. The home screen and the
 * bar are not told of changes to the session or the remembered name: they compare both on every
 * frame with what they show. SessionLives is the test they share for whether that name may appear.
 * The bar settles its corners in the late frame, from the dialogs shown by then.
 */
#include "menus/main/game_select_menu.h"

#include "app/preferences/prefs.h"
#include "app/saves/save_meta_data_provider.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "engine/base/scope_guard.h"
#include "input/contexts/with_blocking_input_context.h"
#include "match/model/match_model.h"
#include "menus/account/feedback_dialog.h"
#include "menus/account/login_form.h"
#include "menus/catalog/catalog_dialog.h"
#include "menus/catalog/rules_choice_dialog.h"
#include "menus/continue/continue_game_menu.h"
#include "menus/continue/continue_or_restart.h"
#include "menus/friends/friend_game.h"
#include "menus/friends/friend_list.h"
#include "menus/leaderboards/leaderboards.h"
#include "menus/lobby/game_lobby.h"
#include "menus/lobby/ranked_game_select.h"
#include "menus/options/options_menus.h"
#include "menus/progress/challenge_dialog.h"
#include "menus/rules/rules_dialog.h"
#include "menus/setup/game_setup_dialogs.h"
#include "menus/solo/solo_menus.h"
#include "menus/startup/startup_prompts.h"
#include "net/session/session_provider.h"
#include "ui/dialogs/click_shield.h"
#include "ui/dialogs/confirm_dialog.h"

namespace kvr::menus {

using namespace engine;
using app::Prefs;

void GameSelectMenu::Describe(Type<GameSelectMenu>& type) {
    type.Base<ui::DefaultDialogRenderer>()
        .Field("username", &GameSelectMenu::username)
        .Field("usernameField", &GameSelectMenu::usernameField)
        .Field("buttonsCanvasGroup", &GameSelectMenu::buttonsCanvasGroup)
        .Field("signInEntry", &GameSelectMenu::signInEntry)
        .Field("signOutEntry", &GameSelectMenu::signOutEntry)
        .Operation("OpenOnlineGameSelect", &GameSelectMenu::OpenOnlineGameSelect)
        .Operation("ContinueGame", &GameSelectMenu::ContinueGame)
        .Operation("OpenCampaignList", &GameSelectMenu::OpenCampaignList)
        .Operation("OpenOfflineGameSelect", &GameSelectMenu::OpenOfflineGameSelect)
        .Operation("PlayOfflineGame", &GameSelectMenu::PlayOfflineGame)
        .Operation("OpenLogin", &GameSelectMenu::OpenLogin)
        .Operation("OpenLogOut", &GameSelectMenu::OpenLogOut)
        .Operation("OpenFeedback", &GameSelectMenu::OpenFeedback)
        .Operation("OpenOptions", &GameSelectMenu::OpenOptions)
        .Operation("OpenChallenges", &GameSelectMenu::OpenChallenges)
        .Operation("OpenRankings", &GameSelectMenu::OpenRankings)
        .Operation("OpenRuleBooks", &GameSelectMenu::OpenRuleBooks)
        .Operation("OpenCatalog", &GameSelectMenu::OpenCatalog)
        .Operation("OpenFriendsList", &GameSelectMenu::OpenFriendsList)
        .Operation("OpenLeaderboards", &GameSelectMenu::OpenLeaderboards)
        .Operation("OpenRules", &GameSelectMenu::OpenRules);
}

// The name "Ann" with the id "1234" puts "Ann+1234" into the localized text, and without an id
// "Ann+". A missing name and an empty one both give an empty text, which refreshSignedInText takes
// as the sign to hide the name.
std::string GameSelectMenu::SignedInText(const std::optional<std::string>& screenName,
                                         const std::optional<std::string>& screenNameID) {
    if (!screenName || screenName->empty()) return "";
    // The friend code follows the name after a "+", also when there is none yet.
    return core::L::LT("login.loggedInAs", *screenName + "+" + screenNameID.value_or(""));
}

SequencePtr GameSelectMenu::ShowMainMenu() {
    return Show();
}

SequencePtr GameSelectMenu::ShowStartUpPrompts() {
    return std::make_shared<GameInitStartupPrompts>();
}

// The two steps run in order, so the buttons stay as they were until the base show has ended.
// ShowMainMenu hands out this same routine.
Routine GameSelectMenu::Show() {
    co_yield DefaultDialogRenderer::Show();
    co_yield ActivateButtons();
}

Routine GameSelectMenu::ActivateButtons() {
    if (buttonsCanvasGroup) buttonsCanvasGroup->interactable = true;
    co_return;
}

// Calls the base show directly, so ActivateButtons does not run here and the buttons keep the
// state they had. The animator is used without a check and must be set.
Routine GameSelectMenu::ShowWithWait() {
    animator->sceneObject().SetActive(true);
    animator->ResetTrigger("Continue");
    co_yield DefaultDialogRenderer::Show();
}

Ref<match::MatchModel> GameSelectMenu::GetMatchModel() {
    return core::Finder::FindOrThrow<match::MatchModel>();
}

void GameSelectMenu::OpenOnlineGameSelect() {
    Goto<MultiplayerGameSelect>();
}

void GameSelectMenu::ContinueGame() {
    Goto<ContinueGameMenu>();
}

// The transition belongs to the dialog on top, which need not be this menu. With no dialog on top,
// nothing happens.
void GameSelectMenu::OpenCampaignList() {
    if (const auto top = Top()) top->Goto<SinglePlayerCampaignMenu>();
}

void GameSelectMenu::OpenOfflineGameSelect() {
    if (const auto top = Top()) top->Goto<SoloGameOpponentSelectMenu>();
}

// Hands over this very menu instead of a type to look up, so the form comes back to the instance
// it was opened from.
void GameSelectMenu::OpenLogin() {
    Goto<LoginForm>()->ThenContinueTo(Ref<GameSelectMenu>(this));
}

void GameSelectMenu::OpenLogOut() {
    Push<LogOutConfirmation>();
}

void GameSelectMenu::OpenChallenges() {
    const auto dialog = core::Finder::FindOrThrow<GameChallengeDialogRenderer>();
    // Nothing counts up on this way in, so the dialog can be left at once, whatever the last count-up left.
    dialog->DoneButtonActive(true);
    Goto(dialog);
}

void GameSelectMenu::OpenRankings() {
    Goto<RankingsMenu>();
}

void GameSelectMenu::OpenLeaderboards() {
    Goto<LoginForm>()->ThenContinueTo<MarrowickLeaderboardDialogRenderer>();
}

void GameSelectMenu::OpenRules() {
    if (const auto top = Top()) top->Goto<RulesDialog>();
}

void GameSelectMenu::OpenRuleBooks() {
    Goto<RulesChoiceDialog>();
}

// A catalog that is already configured opens at once. Otherwise the load runs as a command under a
// blocking input context, and the dialog opens at the end of that routine.
void GameSelectMenu::OpenCatalog() {
    const auto catalog = core::Finder::FindOrThrow<CatalogDialog>();
    if (catalog->Configured()) {
        Goto(catalog);
        return;
    }
    commands::CommandUtil::Execute(openCatalogOnceLoaded(catalog) | input::WithBlockingInputContext());
}

// Takes the reference by value, as the routine goes on after OpenCatalog has returned. The inner
// block ends right after the load, and that ends the shield before Goto is reached.
Routine GameSelectMenu::openCatalogOnceLoaded(Ref<CatalogDialog> catalog) {
    {
        // The menu stays in view while the list loads, and takes no tap meanwhile: a second one would load it twice.
        const auto shield = core::Finder::FindOrThrow<ui::ClickShield>();
        shield->DisableClicks();
        // Lifts the shield however the block is left, also when the routine is destroyed while it
        // still waits for the load. The shield itself may be gone by then, hence the check.
        const ScopeGuard lower([shield] {
            if (shield) shield->EnableClicks();
        });
        co_yield catalog->Load();
    }
    // The shield is down again before the transition raises it for itself. A player taken elsewhere in the meantime
    // stays there; a list that did not load leaves the dialog empty.
    if (!IsAlive() || !Visible() || !catalog) co_return;
    Goto(catalog);
}

void GameSelectMenu::OpenFriendsList() {
    Goto<LoginForm>()->ThenContinueTo<FriendListMenu>();
}

void GameSelectMenu::OpenFeedback() {
    Goto<FeedBackDialog>();
}

void GameSelectMenu::OpenOptions() {
    Goto<OptionsMenuRenderer>();
}

// The entries come before the text, because refreshSignedInText reads shownSignedIn, which
// showAccountEntries sets.
void GameSelectMenu::OnStart() {
    cachedScreenName = Prefs::Get().RememberedScreenname.Get();
    cachedScreenNameID = Prefs::Get().RememberedScreennameID.Get();
    showAccountEntries();
    refreshSignedInText();
}

// The session is checked first and on every frame, so the entries follow it even while the name
// stays the same.
void GameSelectMenu::OnFrame() {
    const bool sessionChanged = showAccountEntries();
    // Read in place: this runs every frame, and a copy of a long name would allocate each time.
    const Prefs& prefs = Prefs::Get();
    const settings::Text& name = prefs.RememberedScreenname.GetRef();
    const settings::Text& id = prefs.RememberedScreennameID.GetRef();
    // The text is built again only after a change. A lost session counts as one although the
    // remembered name is untouched: "Ann" stays in the preferences, yet the label has to become
    // empty.
    if (!sessionChanged && name == cachedScreenName && id == cachedScreenNameID) return;
    cachedScreenName = name;
    cachedScreenNameID = id;
    refreshSignedInText();
}

// A scene without a session provider counts as having no session, as does a provider that is not
// yet initialized.
bool GameSelectMenu::SessionLives() {
    const auto session = core::Finder::TryFind<net::SessionProvider>();
    return session && session->Initialized();
}

bool GameSelectMenu::showAccountEntries() {
    const bool signedIn = SessionLives();
    // An empty optional equals neither true nor false, so the first call gets past this line, sets
    // both entries and reports a change. Later calls do so only when the session comes or goes.
    if (shownSignedIn == signedIn) return false;
    shownSignedIn = signedIn;
    if (signInEntry) signInEntry->SetActive(!signedIn);
    if (signOutEntry) signOutEntry->SetActive(signedIn);
    return true;
}

// Relies on shownSignedIn being up to date and takes an unset value for signed out. Without a
// label, the object around it is left alone as well.
void GameSelectMenu::refreshSignedInText() {
    if (!usernameField) return;
    // The remembered name outlives the session: a sign-out, another device's sign-in or a remembered sign-in that
    // failed keep it for the next sign-in. Only a live session makes it the signed-in player, so without one the
    // menu, which then offers to sign in, names nobody.
    usernameField->text = shownSignedIn.value_or(false) ? SignedInText(cachedScreenName, cachedScreenNameID) : "";
    if (username) username->SetActive(!usernameField->text.empty());
}

void GlobalNav::Describe(Type<GlobalNav>& type) {
    type.Base<Component>()
        .Field("username", &GlobalNav::username)
        .Field("animator", &GlobalNav::animator)
        .Field("corners", &GlobalNav::corners)
        .Operation("OpenFriendsList", &GlobalNav::OpenFriendsList)
        .Operation("OpenRules", &GlobalNav::OpenRules)
        .Operation("GoToLeaderboards", &GlobalNav::GoToLeaderboards)
        .Operation("OptionsMenu", &GlobalNav::OptionsMenu)
        .Operation("OfflineOptionsMenu", &GlobalNav::OfflineOptionsMenu);
}

void GlobalNav::OpenFriendsList() {
    if (const auto top = ui::DialogRenderer::Top()) top->Goto<LoginForm>()->ThenContinueTo<FriendListMenu>();
}

void GlobalNav::OpenRules() {
    if (const auto top = ui::DialogRenderer::Top()) top->Goto<RulesDialog>();
}

void GlobalNav::GoToLeaderboards() {
    if (const auto top = ui::DialogRenderer::Top())
        top->Goto<LoginForm>()->ThenContinueTo<MarrowickLeaderboardDialogRenderer>();
}

void GlobalNav::OptionsMenu() {
    const auto top = ui::DialogRenderer::Top();
    // Exactly that menu on top: a menu derived from it is another one.
    if (!top) return;
    const ui::DialogRenderer& shown = *top;
    // On a reference to a polymorphic object, typeid gives the type of the object itself, so the
    // menu does not open over itself.
    if (typeid(shown) != typeid(OptionsMenuRenderer)) top->Goto<OptionsMenuRenderer>();
}

void GlobalNav::OfflineOptionsMenu() {
    const auto top = ui::DialogRenderer::Top();
    if (!top) return;
    const ui::DialogRenderer& shown = *top;
    // The namespace is needed: inside this class the bare name means the method, not the dialog.
    if (typeid(shown) != typeid(menus::OfflineOptionsMenu)) top->Goto<menus::OfflineOptionsMenu>();
}

// The view points into the preferences and is used within this call only, so no frame copies the
// name. A remembered but empty name counts as none, and "LoggedIn" is then false even with a live
// session.
void GlobalNav::OnFrame() {
    // As in the main menu, the remembered name is the signed-in player's only while a session lives.
    const settings::Text& remembered = Prefs::Get().RememberedScreenname.GetRef();
    const bool named = remembered && GameSelectMenu::SessionLives();
    const std::string_view name = named ? std::string_view(*remembered) : std::string_view();
    if (username && username->text != name) username->text = name;
    if (animator) animator->SetBool("LoggedIn", !name.empty());
}

namespace {

// The smallest upright rectangle around the four world corners, with their depth dropped. Corners
// at (10,20), (10,60), (110,60) and (110,20) give a minimum of (10,20) and a maximum of (110,60).
// Taking the minimum and maximum over all four makes their order irrelevant and also covers a
// rotated rectangle.
Rect screenRectOf(const RectTransform& rect) {
    const auto corners = rect.WorldCorners();
    Vector2 low = corners[0], high = corners[0];
    for (const Vector3& corner : corners) {
        low = glm::min(low, Vector2(corner));
        high = glm::max(high, Vector2(corner));
    }
    return Rect::FromMinMax(low, high);
}

}  // namespace

void GlobalNav::OnLateFrame() {
    if (corners.empty()) return;
    // The dialogs are the scene's for life, so they are gathered once.
    if (dialogs.empty()) dialogs = Scenes::FindComponents<ui::DialogRenderer>();
    const Ref<ui::DialogRenderer> top = ui::DialogRenderer::Top();
    // The panel is searched for by its path only when another dialog comes to the top, not on
    // every frame. A dialog without that path leaves topPanel empty, and cornerIsFree then finds
    // nothing to cover.
    if (top != shownTop) {
        shownTop = top;
        topPanel = top ? top->transform().Find("Content/View/Panel") : Ref<Transform>();
    }
    // Visible alone is not enough: the animator's object must also be active, with all its
    // parents. A dialog without an animator never counts as shown.
    const auto isShown = [](const Ref<ui::DialogRenderer>& dialog) {
        return dialog && dialog->Visible() && dialog->animator && dialog->animator->sceneObject().ActiveInHierarchy();
    };
    // The online lobby frames the tab it shows: the two are one menu.
    const auto shown = std::ranges::count_if(dialogs, [&](const Ref<ui::DialogRenderer>& dialog) {
        if (!isShown(dialog)) return false;
        const auto lobby = dialog.As<GameLobby>();
        const LobbyScreenData* tab = lobby ? lobby->CurrentView() : nullptr;
        // The lobby is left out while its tab is shown, as the tab counts for itself. Lobby and
        // tab make 1, which leaves the corners to the overlap test; one more dialog over them
        // makes 2 and hides every corner.
        return !(tab && isShown(tab->Screen));
    });
    // A question or a message waits for its answer, whether it stands alone or over another dialog.
    const bool awaitsAnswer = shown > 1 || (top && top.As<ui::IInterstitial>());
    for (const Ref<SceneObject>& corner : corners) {
        if (!corner) continue;
        const bool free = !awaitsAnswer && cornerIsFree(*corner);
        // Touches the object only on a change, since this runs on every frame.
        if (corner->ActiveSelf() != free) corner->SetActive(free);
    }
}

// Compares the two rectangles anew each time, so a panel that moves or changes its size is
// followed. With no panel, or one that is not active, the corner is free.
bool GlobalNav::cornerIsFree(const SceneObject& corner) const {
    RectTransform* panel = topPanel ? topPanel->AsRect() : nullptr;
    if (!panel || !panel->sceneObject().ActiveInHierarchy()) return true;
    return !screenRectOf(*panel).Overlaps(screenRectOf(corner.rectTransform()));
}

void MultiplayerGameSelect::Describe(Type<MultiplayerGameSelect>& type) {
    type.Base<ui::DialogRenderer>()
        .Operation("ContinueOnlineMatch", &MultiplayerGameSelect::ContinueOnlineMatch)
        .Operation("CreateFriendMatch", &MultiplayerGameSelect::CreateFriendMatch)
        .Operation("PlayRankedMatch", &MultiplayerGameSelect::PlayRankedMatch)
        .Operation("PlayPassAndPlayMatch", &MultiplayerGameSelect::PlayPassAndPlayMatch);
}

void MultiplayerGameSelect::ContinueOnlineMatch() {
    Goto<LoginForm>()->ThenContinueTo<ContinueGameMenu>();
}

void MultiplayerGameSelect::CreateFriendMatch() {
    Goto<LoginForm>()->ThenContinueTo<CreateFriendGame>();
}

void MultiplayerGameSelect::PlayRankedMatch() {
    Goto<LoginForm>()->ThenContinueTo<RankedGameSelect>();
}

void MultiplayerGameSelect::PlayPassAndPlayMatch() {
    const auto saved =
        core::Finder::FindOrThrow<app::SaveMetaDataProvider>()->GetFirstMatchOfType(net::MatchType::PassAndPlay);
    if (!saved) {
        Goto<PassAndPlaySetupDialog>();
        return;
    }
    // The callback leads to the same set-up as having no save does. It holds a reference and
    // checks it, because the menu may be gone when the prompt calls it.
    commands::CommandUtil::Execute(std::make_shared<PromptContinueOrRestart>(saved, [self = Ref(this)] {
        if (self) self->Goto<PassAndPlaySetupDialog>();
    }));
}

}  // namespace kvr::menus
