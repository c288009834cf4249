/*
 * Lists the player's online games, opens or resigns from them, and keeps a "continue" button in
 * step with whether there are any. The menu's `Show` clears the old rows, fetches and sorts the
 * games, makes an entry for each one, and then checks for a live game to rejoin. An entry derives
 * its state from its save record and the account signed in when it was configured. It plays
 * through the menu, which allows one running turn command, and reports a successful resignation
 * through `OnDismiss`. The button's visibility is separate: it polls the same listing and stores
 * the last answer in the preferences.
 */
#include "menus/continue/continue_game_menu.h"

#include <algorithm>

#include "app/preferences/prefs.h"
#include "commands/chains/outcomes.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "engine/scene/instantiate.h"
#include "engine/time/time.h"
#include "match/roads/play_turn_commands.h"
#include "menus/account/live_game_check.h"
#include "menus/account/login_form.h"
#include "menus/continue/player_list.h"
#include "menus/lobby/game_lobby.h"
#include "menus/lobby/ranked_game_select.h"
#include "menus/widgets/confirm_or_cancel_dialog.h"
#include "net/http/web_request_command.h"
#include "online/matchmaking/reconnectable_games.h"
#include "online/platform/online_tls.h"
#include "online/platform/platform_provider.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/spinner.h"

namespace kvr::menus {

using namespace engine;
using app::Prefs;
using core::Finder::TryFind;
using online::PlatformProvider;

namespace {

// None stands both for a missing account provider and for a provider with nobody signed in, so
// callers treat the two alike.
std::optional<core::AccountID> signedInAccount() {
    const auto accounts = TryFind<net::AccountProvider>();
    return accounts ? accounts->SignedInAccountID() : std::nullopt;
}

// The named styles of the list's labels.
constexpr const char* DisabledPlayer = "<style=disabledplayer>";
constexpr const char* AutomatedPlayer = "<style=ai>";
constexpr const char* CurrentTurnPlayer = "<style=currentturnplayer>";

std::string styled(const char* opening, const std::string& text) {
    return opening + text + "</style>";
}

}  // namespace

// An entry

void ContinueGameMenuItem::Describe(Type<ContinueGameMenuItem>& type) {
    type.Base<Component>()
        .Named("wux.src.menus.ContinueGameMenuItem")
        .Field("animator", &ContinueGameMenuItem::animator)
        .Field("playerListRenderer", &ContinueGameMenuItem::playerListRenderer)
        .Field("continueButton", &ContinueGameMenuItem::continueButton)
        .Field("timerProgress", &ContinueGameMenuItem::timerProgress)
        .Field("timerLabel", &ContinueGameMenuItem::timerLabel)
        .Field("OnDismiss", &ContinueGameMenuItem::OnDismiss)
        .Operation("StartGame", &ContinueGameMenuItem::StartGame)
        .Operation("DismissGame", &ContinueGameMenuItem::DismissGame);
}

// The subtraction is done in doubles and the ratio is clamped, so a `lastMove` ahead of the local
// clock gives 0 and a turn older than three days gives 1. Both times are in milliseconds:
// 64,800,000 elapsed, which is 18 hours, gives 0.25.
float ContinueGameMenuItem::TimerProgress(std::int64_t lastMove, std::int64_t now) {
    const double elapsed = static_cast<double>(now) - static_cast<double>(lastMove);
    return static_cast<float>(std::clamp(elapsed / static_cast<double>(threeDays), 0.0, 1.0));
}

// Without a record only the client and menu are set. On a new entry that leaves no game ID, so
// `DismissGame` does nothing and `StartGame` takes the finished-game path.
void ContinueGameMenuItem::Configure(std::optional<app::SaveMetaData> record, std::string client,
                                     Ref<ContinueGameMenu> menu) {
    Client = std::move(client);
    parent = std::move(menu);
    if (!record) return;
    saveMetaData = std::move(record);
    // This and the record must be set before `GetGameStatus` is called, since it reads both.
    myAccountID = signedInAccount();
    const app::SaveMetaData& game = *saveMetaData;
    const int status = GetGameStatus();
    if (animator) animator->SetInteger("GameStatus", status);
    const std::string activeName = game.activePlayer ? game.NameForAccountID(*game.activePlayer) : "";
    if (timerProgress) {
        timerProgress->SetFloat("Progress", TimerProgress(game.lastMove, Time::UtcMilliseconds()));
        if (timerLabel) timerLabel->SetText(core::L::LT("turn.indicator", activeName));
    }
    std::vector<PlayerListData> players;
    for (std::size_t seat = 0; seat < game.names.size(); ++seat) {
        const net::AccountIDUsernameMetadata& each = game.names[seat];
        // Set for each seat but the last: with three names, seats 0 and 1 have it and seat 2 does
        // not.
        PlayerListData data{.showDivider = seat + 1 < game.names.size()};
        // Tested first, so in a finished game every seat gets the disabled style, automated ones
        // included.
        if (status == GameOver) {
            data.playerName = styled(DisabledPlayer, each.username);
        } else if (each.accountID == core::AccountID::Empty()) {
            // An automated seat has the empty account ID, and its username is a localization key
            // rather than a name to show as it stands.
            data.playerName = styled(AutomatedPlayer, core::L::LT(each.username));
        } else if (each.accountID != game.activePlayer) {
            data.playerName = setHumanPlayerName(each);
        } else {
            // Just the active human seat gets here. "Disabled" becomes true when that player is
            // somebody else and false when it is the local account.
            data.playerName = styled(CurrentTurnPlayer, each.username);
            data.isTurn = true;
            if (animator) animator->SetBool("Disabled", status == Waiting);
        }
        players.push_back(std::move(data));
    }
    if (playerListRenderer) playerListRenderer->Init(players);
    gameID = game.gameID;
}

// A record without an active player counts as finished, as does having no record. With nobody
// signed in, an unfinished game is `Waiting`, never `MyTurn`. The account is the one stored by
// `Configure`, so a later sign-in changes nothing until the entry is configured again.
int ContinueGameMenuItem::GetGameStatus() const {
    if (!saveMetaData || !saveMetaData->activePlayer) return GameOver;
    return myAccountID && saveMetaData->activePlayer == myAccountID ? MyTurn : Waiting;
}

bool ContinueGameMenuItem::IsGameOver() const {
    return GetGameStatus() == GameOver;
}

void ContinueGameMenuItem::StartGame() {
    if (IsGameOver()) {
        showGameResults();
        return;
    }
    // Going through the menu puts all its entries behind the same `connecting` check, so a second
    // press while a turn is being entered is ignored.
    if (parent && gameID) parent->playTurnOrShowError(*gameID);
}

void ContinueGameMenuItem::DismissGame() {
    StartRoutine(dismissGame());
}

// Asks for confirmation if the game is unfinished, sends the resign request, and removes the entry
// only when the request succeeds. On failure the entry stays in the list and an error dialog is
// shown.
Routine ContinueGameMenuItem::dismissGame() {
    if (!gameID) co_return;
    if (!IsGameOver()) {
        const auto confirm = core::Finder::FindOrThrow<ConfirmOrCancelDialog>();
        confirm->WithMessage(core::L::LT("playonline.confirmresign"));
        co_yield confirm->ShowUntilResolved();
        // A dialog closed without an answer counts as a refusal.
        if (!confirm->Result.value_or(false)) co_return;
    }
    if (animator) animator->SetTrigger("GameClose");
    // The path follows the base directly, so `GameURL` has to end with its own slash. A base of
    // "base/", game "g1" and client "c" give "base/resignfromgame?gameID=g1&client=c".
    const std::string url =
        core::Format(ResignPath, Prefs::Get().GameURL.Get().value_or(""), gameID->ToString(), Client);
    const auto resign = std::make_shared<net::KvrWebRequestCommand>(
        url, "GET", online::OnlineTls::RequestOptions(online::OnlineTls::Token::With, {}, ResignTimeoutSeconds));
    co_yield commands::FailableCommandPtr(resign) | ui::WithSpinner(ui::WuxSpinner::Type::Blocking);
    if (resign->Status().Succeeded()) {
        // Raised before the entry is destroyed, so the menu can still find it in its list, remove
        // it and update the empty notice.
        OnDismiss.Raise(Ref<ContinueGameMenuItem>(this));
        Destroy(sceneObject());
        co_return;
    }
    const auto error = core::Finder::FindOrThrow<ui::ErrorDialog>();
    error->WithMessage(core::L::LT("dialogmessages.continuegame.failure"));
    // Started on its own rather than awaited, so this routine ends while the error is still
    // showing.
    commands::CommandUtil::Execute(error->ShowOnStack());
}

// The menu

void ContinueGameMenu::Describe(Type<ContinueGameMenu>& type) {
    type.Base<ui::DialogRenderer>()
        .Named("wux.src.menus.ContinueGameMenu")
        .Field("parent", &ContinueGameMenu::parent)
        .Field("gamesBadge", &ContinueGameMenu::gamesBadge)
        .Field("gameEntryList", &ContinueGameMenu::gameEntryList)
        .Field("gameEntryTemplate", &ContinueGameMenu::gameEntryTemplate)
        .Field("scrollRect", &ContinueGameMenu::scrollRect)
        .Field("noActiveGames", &ContinueGameMenu::noActiveGames)
        .Field("client", &ContinueGameMenu::client)
        .Operation("GoToOnlineGameSelect", &ContinueGameMenu::GoToOnlineGameSelect)
        .Operation("Event_Refresh", &ContinueGameMenu::Event_Refresh)
        .Operation("Event_VersionChanged", &ContinueGameMenu::Event_VersionChanged);
}

// Knows just two groups, so two games of the same group compare as equal and a stable sort keeps
// their order.
bool ContinueGameMenu::CompareEntries(const app::SaveMetaData& a, const app::SaveMetaData& b,
                                      const std::optional<core::AccountID>& me) {
    // The test of `me` matters: an empty account would otherwise equal the empty active player of
    // a finished game and make that game count as mine.
    const auto mine = [&](const app::SaveMetaData& game) { return me && game.activePlayer == me; };
    return mine(a) && !mine(b);
}

// The tests run from the strongest to the weakest. Of two games on my turn, 90 minutes of waiting
// comes before 10; of two others that both have a current player, 10 comes before 90. Games
// without a current player come last.
bool ContinueGameMenu::CompareEntries(const online::ReconnectData& a, const online::ReconnectData& b) {
    if (a.myTurn != b.myTurn) return a.myTurn;
    if (a.currentTurnPlayer.has_value() != b.currentTurnPlayer.has_value()) return a.currentTurnPlayer.has_value();
    if (a.myTurn) return a.minutesSinceLastPlay > b.minutesSinceLastPlay;
    return a.minutesSinceLastPlay < b.minutesSinceLastPlay;
}

Routine ContinueGameMenu::Show() {
    const Ref<ContinueGameMenu> self(this);
    if (parent) {
        parent->SetCurrentView(GameLobby::ActiveGameScreen);
        // Shown by its tab, the host puts the other tab away.
        co_yield parent->Show();
    }
    // The notice and the old rows go before the dialog appears, so neither is seen while the new
    // list is being fetched.
    if (noActiveGames) noActiveGames->SetActive(false);
    clearEntries();
    co_yield DialogRenderer::Show();
    co_yield fetchList();
    // A menu that went with its scene meanwhile leads into no match.
    if (!self) co_return;
    co_yield std::make_shared<CheckForReconnectableLiveGameCommand>(Prefs::Get().GameURL.Get().value_or(""),
                                                                    PlatformProvider::TokenString(), client);
}

void ContinueGameMenu::reactToBackKey() {
    if (parent) parent->ReactToBackKey();
}

void ContinueGameMenu::GoToOnlineGameSelect() {
    // The players asked that Back from the open games reached from here lead where this menu came from, which the
    // lobby's own way back does not. It is read before going on: the sign-in form, which often led here, then skips
    // on to itself and keeps no way back of its own.
    const Ref<DialogRenderer> cameFrom = wayBack();
    // The continuation holds copies of the lobby and the way back and does not capture this menu,
    // so it does not depend on the menu still existing when the form moves on.
    Goto<LoginForm>(true)->ThenContinueTo<RankedGameSelect>([lobby = parent, cameFrom] {
        if (lobby) lobby->LeadBackFromOpenGamesTo(cameFrom);
    });
}

void ContinueGameMenu::clearEntries() {
    // Destroyed entries stay among the children until the frame ends, so the list keeps its own.
    for (const auto& item : menuItems) {
        if (item) Destroy(item->sceneObject());
    }
    menuItems.clear();
}

// Adds rows without removing earlier ones, so callers run `clearEntries` first. The command is
// held in a local because its status and games are read after the wait.
Routine ContinueGameMenu::fetchList() {
    const Ref<ContinueGameMenu> self(this);
    const auto listing = std::make_shared<online::GetReconnectableGames>(client);
    co_yield commands::FailableCommandPtr(listing) | ui::WithSpinner(ui::WuxSpinner::Type::Blocking);
    // A failed listing, or one without games data, leaves the rows and the notice as they are, so
    // a failure is not shown as an empty list.
    if (!self || listing->Status().Failed() || !listing->Games()) co_return;
    std::vector<app::SaveMetaData> games = *listing->Games();
    const std::optional<core::AccountID> me = signedInAccount();
    // Needs to be stable, because the comparison leaves the order within each group to the
    // listing.
    std::ranges::stable_sort(games, [&](const auto& a, const auto& b) { return CompareEntries(a, b, me); });
    if (noActiveGames) noActiveGames->SetActive(games.empty());
    for (const app::SaveMetaData& game : games) {
        // Without a template or a parent there are no rows, but the notice above still reflects
        // the games received.
        if (!gameEntryTemplate || !gameEntryList) break;
        const auto item = Instantiate(gameEntryTemplate, gameEntryList);
        item->sceneObject().SetActive(true);
        configureMenuItem(item, game);
        item->OnDismiss.Add(this, &ContinueGameMenu::OnDismissItem);
        menuItems.push_back(item);
    }
    co_yield NextFrame;
    // Set a frame later, when the rows destroyed earlier have gone. Only the horizontal position
    // is reset; the vertical one is kept.
    if (scrollRect) scrollRect->SetNormalizedPosition({0, scrollRect->NormalizedPosition().y});
}

void ContinueGameMenu::configureMenuItem(const Ref<ContinueGameMenuItem>& item, const app::SaveMetaData& game) {
    item->Configure(game, client, Ref<ContinueGameMenu>(this));
}

// The erase comes first because `Event_VersionChanged` decides by what is left in `menuItems`. The
// entry destroys its own scene object after this returns.
void ContinueGameMenu::OnDismissItem(Ref<ContinueGameMenuItem> item) {
    std::erase(menuItems, item);
    Event_VersionChanged();
    if (gamesBadge) gamesBadge->Refresh();
}

void ContinueGameMenu::Event_Refresh() {
    clearEntries();
    StartRoutine(fetchList());
}

void ContinueGameMenu::Event_VersionChanged() {
    if (noActiveGames) noActiveGames->SetActive(menuItems.empty());
}

// The command is kept after it completes, so having one does not mean that it is still running.
bool ContinueGameMenu::connecting() const {
    return playCommand && !playCommand->Completed();
}

void ContinueGameMenu::playTurnOrShowError(const core::GameID& game) {
    if (connecting()) return;
    // The bare command is stored, not the chain built from it below, and it is stored before it
    // starts, so `connecting` follows the turn itself.
    playCommand = std::make_shared<match::PlayAsyncTurnCommand>(game, client, 0);
    // A failed turn says nothing here.
    commands::CommandUtil::Execute(playCommand | commands::OrElse([] {}) |
                                   ui::WithSpinner(ui::WuxSpinner::Type::Blocking));
}

void ContinueGameMenu::PlayPBMTurn(const net::PBMTurnReady& turn) {
    if (turn.GameID) playTurnOrShowError(*turn.GameID);
}

// The continue button

void ContinueGameVisibility::Describe(Type<ContinueGameVisibility>& type) {
    type.Base<Component>()
        .Named("wux.src.menus.ContinueGameVisibility")
        .Field("continueButton", &ContinueGameVisibility::continueButton)
        .Field("client", &ContinueGameVisibility::client)
        .Field("recheckTime", &ContinueGameVisibility::recheckTime);
}

void ContinueGameVisibility::OnStart() {
    VersionedView::OnStart();
    SetModel(TryFind<net::AccountProvider>());
    recheck();
}

void ContinueGameVisibility::OnEnable() {
    VersionedView::OnEnable();
    // An enabling that comes before the start is skipped, since `OnStart` sets the model and then
    // rechecks by itself.
    if (started) recheck();
}

void ContinueGameVisibility::OnDestroy() {
    // The monitor's frame holds this component: a command kept here after its interruption would never go.
    if (const auto monitoring = std::exchange(requestUserGamesCommand, nullptr)) monitoring->Interrupt();
}

void ContinueGameVisibility::show(bool visible) {
    if (continueButton) continueButton->SetActive(visible);
}

// Interrupts the earlier monitor before anything else, so repeated calls from enabling or account
// changes do not leave several polling at once.
void ContinueGameVisibility::recheck() {
    if (requestUserGamesCommand) requestUserGamesCommand->Interrupt();
    requestUserGamesCommand.reset();
    const auto accounts = TryFind<net::AccountProvider>();
    // With a token but no ready account, the stored answer is shown and no polling starts; a later
    // recheck has to do that. Without a token the monitor is started anyway, since it does its own
    // waiting.
    if ((!accounts || !accounts->Initialized()) && PlatformProvider::Token()) {
        show(Prefs::Get().LastLoginHadGamesToContinue.Get());
        return;
    }
    requestUserGamesCommand = std::make_shared<commands::InterruptableCommand>(SequencePtr(monitor()));
    commands::CommandUtil::Execute(requestUserGamesCommand);
}

// Hides the button until there is a token, shows the stored answer, and then polls until it is
// interrupted.
Routine ContinueGameVisibility::monitor() {
    if (!PlatformProvider::Token()) show(false);
    while (!PlatformProvider::Token()) co_yield NextFrame;
    auto& hadGames = Prefs::Get().LastLoginHadGamesToContinue;
    show(hadGames.Get());
    for (;;) {
        const auto listing = std::make_shared<online::GetReconnectableGames>(client);
        co_yield listing;
        // A failed request changes neither the button nor the preference, so a dropped connection
        // does not hide the button.
        if (listing->Status().Succeeded() && listing->Games()) {
            const bool any = !listing->Games()->empty();
            hadGames.Set(any);
            show(any);
        }
        // The pause starts when the request ends, whether or not it succeeded. With the default of
        // 5 seconds, a request that takes 2 seconds makes a cycle of about 7.
        co_yield WaitForSeconds{recheckTime};
    }
}

}  // namespace kvr::menus
