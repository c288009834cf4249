/*
 * Runs the tabbed host of the online screens and the rows of its open-games list. The host
 * remembers the current tab and the one to put away by name, and `find` turns a name into an entry
 * of `screens`. `SetCurrentView` only records these names; the host's `Show` acts on them, so the
 * view has to be set first. Once shown, the host polls its tabs each frame and hides itself when
 * none is left. A row keeps the game it was configured with and passes it to its
 * `RankedGameSelect` on joining.
 */
#include "menus/lobby/game_lobby.h"

#include <algorithm>

#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/text/format.h"
#include "engine/assets/scenes.h"
#include "menus/badges/continue_games_badge.h"
#include "menus/lobby/ranked_game_select.h"
#include "net/account/account_provider.h"
#include "online/platform/platform_provider.h"
#include "ui/dialogs/spinner.h"

namespace kvr::menus {

using namespace engine;

void LobbyScreenData::Describe(Type<LobbyScreenData>& type) {
    type.Field("Name", &LobbyScreenData::Name)
        .Field("Screen", &LobbyScreenData::Screen)
        .Field("Toggle", &LobbyScreenData::Toggle)
        .Field("InputContext", &LobbyScreenData::InputContext);
}

void GameLobby::Describe(Type<GameLobby>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("setDefaultViewOnAwake", &GameLobby::setDefaultViewOnAwake)
        .Field("screens", &GameLobby::screens)
        .Operation("GoBack", &GameLobby::GoBack)
        .Operation("ReactToBackKey", &GameLobby::ReactToBackKey);
}

void GameLobby::OnCreate() {
    // Of two tabs with the same name the first keeps it, since `try_emplace` leaves an existing
    // key alone.
    for (std::size_t index = 0; index < screens.size(); ++index) screensMap.try_emplace(screens[index].Name, index);
    for (const LobbyScreenData& tab : screens) {
        if (!tab.Toggle) continue;
        // The handler holds the name rather than a reference to the entry and looks it up on each
        // change, so nothing dangles if `screens` is altered later.
        toggles.push_back(tab.Toggle->onValueChanged.Subscribe([self = Ref(this), name = tab.Name](bool on) {
            if (!self) return;
            if (const LobbyScreenData* chosen = self->find(name)) self->GotoScreen(on, *chosen);
        }));
    }
    if (setDefaultViewOnAwake) SetDefaultView();
}

const LobbyScreenData* GameLobby::find(const std::optional<std::string>& name) const {
    if (!name) return nullptr;
    const auto tab = screensMap.find(*name);
    // The indexes date from `OnCreate`; the bounds check gives null instead of a read past the end
    // if `screens` has shrunk since.
    return tab == screensMap.end() || tab->second >= screens.size() ? nullptr : &screens[tab->second];
}

namespace {

/// A count comes only from a badge that asks for one, and only with a token.
bool countComing() {
    if (!online::PlatformProvider::Token()) return false;
    return Scenes::FindObject([](SceneObject& each) {
        const auto badge = each.GetComponent<ContinueGamesBadge>();
        return badge && badge->IsActiveAndEnabled();
    });
}

}  // namespace

void GameLobby::SetDefaultView() {
    // A view is chosen at once from what the badge knows now, so there is a current tab even while
    // the count is awaited.
    SetCurrentView(ContinueGamesBadge::HasGames() ? ActiveGameScreen : LiveGameScreen);
    if (ContinueGamesBadge::BadgeUpdated() || !countComing()) return;
    commands::CommandUtil::Execute(SequencePtr(waitForBadge(Ref(this))) |
                                   ui::WithSpinner(ui::WuxSpinner::Type::Blocking));
}

// Static, with its own `Ref`, because the lobby may be destroyed between frames; `self` is tested
// again after each yield. The wait also ends if the token goes or the last active badge is
// disabled.
Routine GameLobby::waitForBadge(Ref<GameLobby> self) {
    while (self && countComing() && !ContinueGamesBadge::BadgeUpdated()) co_yield NextFrame;
    if (self && ContinueGamesBadge::HasGames()) self->SetCurrentView(ActiveGameScreen);
}

void GameLobby::SetCurrentView(const std::string& name) {
    SetCurrentView(find(name));
}

void GameLobby::SetCurrentView(const LobbyScreenData* view) {
    // Setting the current view again must change nothing. After LiveGames to ActiveGames,
    // `viewToHide` is LiveGames; a second call for ActiveGames would otherwise put ActiveGames
    // there, and `Show` would hide the tab it should present.
    if (!view || view->Name == currentView) return;
    viewToHide = currentView;
    currentView = view->Name;
}

Routine GameLobby::Show() {
    // A tab that shows this host is not yet showing itself: the host must not take that for the player leaving it.
    if (following) following->Stop();
    if (const LobbyScreenData* hiding = find(viewToHide)) {
        if (hiding->Screen && hiding->Screen->Visible()) hiding->Screen->Hide();
        if (hiding->InputContext) hiding->InputContext->SetEnabled(false);
    }
    // Cleared so that a later `Show` without a change of view hides no tab.
    viewToHide.reset();
    if (animator) animator->sceneObject().SetActive(true);
    // The group cannot switch the others off while the hidden lobby's toggles are away, so each is set here.
    for (const LobbyScreenData& tab : screens) {
        if (tab.Toggle && tab.Name != currentView) tab.Toggle->SetIsOnWithoutNotify(false);
    }
    if (const LobbyScreenData* current = find(currentView)) {
        if (current->Toggle) current->Toggle->SetIsOnWithoutNotify(true);
        if (current->InputContext) current->InputContext->SetEnabled(true);
    }
    co_yield DialogRenderer::Show();
    following = StartRoutine(followTabs());
}

Routine GameLobby::followTabs() {
    // The tab that showed this host starts in the frame in which the host's show ends.
    do {
        co_yield NextFrame;
    } while (Visible() && anyTabShowing());
    // The loop also ends when the host was hidden by another route, so its state is tested again
    // before `Hide`.
    if (Visible() && animator && animator->GetBool("Visible")) Hide();
}

bool GameLobby::anyTabShowing() const {
    return std::ranges::any_of(screens, [](const LobbyScreenData& tab) {
        const Ref<ui::DialogRenderer>& screen = tab.Screen;
        // A tab whose animator object is active counts even while `Visible()` is false, which
        // keeps the host up during a transition.
        return screen && (screen->Visible() || (screen->animator && screen->animator->sceneObject().ActiveSelf()));
    });
}

void GameLobby::Hide() {
    openGamesWayBack = nullptr;
    DialogRenderer::Hide();
}

void GameLobby::GoBack() {
    const LobbyScreenData* current = find(currentView);
    if (current && current->Screen && current->Screen->Visible()) current->Screen->Hide();
    // Taken out before the base `GoBack`, so it serves one step back at most. It is dropped unused
    // when the current tab is not LiveGames, or when it names this host, which would lead back to
    // itself.
    const Ref<ui::DialogRenderer> wayBack = std::exchange(openGamesWayBack, nullptr);
    if (wayBack && wayBack != this && current && current->Name == LiveGameScreen) returnTo = wayBack;
    DialogRenderer::GoBack();
}

void GameLobby::LeadBackFromOpenGamesTo(const Ref<ui::DialogRenderer>& dialog) {
    openGamesWayBack = dialog;
}

void GameLobby::GotoScreen(bool on, const LobbyScreenData& tab) {
    // Switching tabs can also report the old toggle going off; only the one going on leads
    // anywhere.
    if (!on || tab.Name == currentView || !tab.Screen) return;
    commands::CommandUtil::Execute(tab.Screen->Show());
}

void GameLobby::GotoScreen(const std::string& name) {
    if (const LobbyScreenData* tab = find(name)) GotoScreen(true, *tab);
}

void OnlineGameMenuItem::Describe(Type<OnlineGameMenuItem>& type) {
    type.Base<Component>()
        .Field("gameName", &OnlineGameMenuItem::gameName)
        .Field("playersText", &OnlineGameMenuItem::playersText)
        .Field("alreadyJoinedLabel", &OnlineGameMenuItem::alreadyJoinedLabel)
        .Field("hasPassword", &OnlineGameMenuItem::hasPassword)
        .Field("casualIcon", &OnlineGameMenuItem::casualIcon)
        .Field("liveIcon", &OnlineGameMenuItem::liveIcon)
        .Field("joinButton", &OnlineGameMenuItem::joinButton)
        .Operation("JoinGame", &OnlineGameMenuItem::JoinGame);
}

void OnlineGameMenuItem::Configure(LobbyGamePtr game, Ref<RankedGameSelect> lobby) {
    rankedGameSelect = std::move(lobby);
    // A null game replaces just the lobby: the row keeps its earlier game and texts.
    if (!game) return;
    gameSession = std::move(game);
    const online::KVRPendingGameMetadata& shown = *gameSession;
    // A game without players has no host to name.
    const std::string host = shown.PlayersInGame.empty() ? "" : shown.PlayersInGame.front().username;
    if (gameName) gameName->text = core::L::LT("playonline.availablegames.game", host);
    if (playersText) {
        playersText->text = core::Format("{0}/{1}", shown.CurrentPlayerSessionCount, shown.MaximumPlayerSessionCount);
    }
    if (casualIcon) casualIcon->SetActive(shown.MatchType == "Casual");
    if (liveIcon) liveIcon->SetActive(shown.MatchType == "Live");
    if (hasPassword) hasPassword->SetActive(shown.HasPassword);
    // Each row's button has a name of its own, by which a player's tools find it.
    if (joinButton && shown.GameID) joinButton->sceneObject().SetName("Join-" + shown.GameID->ToString());
    updateJoinButton();
}

void OnlineGameMenuItem::updateJoinButton() {
    if (!gameSession) return;
    if (joinButton) {
        // With 3 of 4 players the button can be pressed; with 4 of 4 it cannot.
        joinButton->SetInteractable(gameSession->CurrentPlayerSessionCount < gameSession->MaximumPlayerSessionCount);
    }
    const auto me = localAccountID();
    if (alreadyJoinedLabel) alreadyJoinedLabel->SetActive(me && gameSession->IsPlayerInGame(*me));
}

void OnlineGameMenuItem::SetAlreadyJoined(bool joined) {
    if (alreadyJoinedLabel) alreadyJoinedLabel->SetActive(joined);
}

void OnlineGameMenuItem::JoinGame() {
    if (rankedGameSelect && gameSession) rankedGameSelect->JoinGame(gameSession);
}

bool OnlineGameMenuItem::IsCasualGameCreatedByAccount(const std::optional<core::AccountID>& creator) const {
    // The creator must also still be among the players, so a casual game its creator has left does
    // not count.
    return gameSession && creator && gameSession->MatchType == "Casual" && gameSession->CreatorID == creator &&
           gameSession->IsPlayerInGame(*creator);
}

std::optional<core::AccountID> OnlineGameMenuItem::localAccountID() {
    const auto accounts = core::Finder::TryFind<net::AccountProvider>();
    if (accounts) {
        // The signed-in account wins; the platform token is consulted only when there is none.
        if (auto id = accounts->SignedInAccountID()) return id;
    }
    // Signed in to the platform only: its token names the account.
    const auto token = online::PlatformProvider::Token();
    if (!token || token->GetAccountID().empty()) return std::nullopt;
    // An ID that `AccountID` rejects by throwing counts as no account, so `updateJoinButton` hides
    // the label rather than failing.
    try {
        return core::AccountID(token->GetAccountID());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace kvr::menus
