/*
 * Carries the player out of a match: by resigning, back to the menus, on to another play-by-mail
 * game, or through the results at its end. Buttons and dialogs pass their scene-changing routines
 * to the command executor, because the change of scene destroys the components that started them.
 * Board input and the time scale are shared state, so a path that locks or stops them has to lead
 * to a step that restores them. The next-game button picks its target from the latest listing,
 * while the visited games are kept apart in NextGameProvider.
 */
#include "playmat/exit/match_exit.h"

#include <algorithm>

#include "app/scenes/change_scene.h"
#include "app/scenes/scene_change_model.h"
#include "app/scenes/scene_names.h"
#include "app/scenes/scene_transition.h"
#include "commands/failures/interruption.h"
#include "commands/runners/command_executor.h"
#include "commands/runners/command_util.h"
#include "core/logging/debug.h"
#include "core/services/finder.h"
#include "data/attributes/core_attributes.h"
#include "engine/controls/selectable.h"
#include "engine/time/time.h"
#include "match/model/match_model.h"
#include "match/navigation/menu_navigation.h"
#include "match/online/match_control.h"
#include "match/online/quillan_online_match.h"
#include "match/roads/play_turn_commands.h"
#include "net/session/session_provider.h"
#include "online/matchmaking/play_queue.h"
#include "online/matchmaking/reconnectable_games.h"

namespace kvr::playmat {

using namespace engine;

namespace {

// The handle that Execute returns is dropped, so callers go on at once and are not told how the
// work ended.
void run(SequencePtr work) {
    commands::CommandExecutor::Find()->Execute(std::move(work));
}

// The pointer's flag says "disable", hence the negation: setBoardInput(true) passes false. Without
// a pointer component the call does nothing.
void setBoardInput(bool enabled) {
    if (const auto pointer = core::Finder::TryFind<WuxClickAndDrag>()) pointer->SetDisableSelections(!enabled);
}

void setInteractable(SceneObject& object, bool interactable) {
    if (const auto selectable = object.GetComponent<Selectable>()) selectable->SetInteractable(interactable);
}

// These outlive the playmat's components, which the change of scene destroys.

Routine toMenus(bool toContinueGame) {
    co_yield std::make_shared<app::ChangeScene>(app::SceneNames::Menus);
    Time::SetScale(1);
    match::IMenuNavigation& menus = match::MenuNavigation::Navigation();
    co_yield toContinueGame ? menus.ShowContinueGame() : menus.ShowGameSelect();
    app::TambleCameraFade::JumpToBlack();
    co_yield app::TambleCameraFade::GetFadeFromBlack();
}

Routine backToMenus() {
    co_yield app::TambleCameraFade::GetFadeToBlack();
    co_yield std::make_shared<app::ChangeScene>(app::SceneNames::Menus);
    app::TambleCameraFade::JumpToBlack();
    co_yield app::TambleCameraFade::GetFadeFromBlack();
}

// Takes the id by value, so the routine can still use it after the button that held the target is
// gone. Time stands still only while the scenes change.
Routine toNextGame(core::GameID game) {
    co_yield app::TambleCameraFade::GetFadeToBlack();
    Time::SetScale(0);
    co_yield std::make_shared<app::ChangeScene>(app::SceneNames::Menus);
    // Every scaled wait and path of what comes next would stand still.
    Time::SetScale(1);
    app::TambleCameraFade::JumpToBlack();
    co_yield std::make_shared<match::PlayPBMTurnCommand>(game);
}

// A second reset, outside the chain: toNextGame sets the scale to 0 before it changes scenes, and
// a chain interrupted there would not reach its own reset.
Routine restoringTimeScale(SequencePtr chain) {
    co_yield std::move(chain);
    Time::SetScale(1);
}

}  // namespace

// Resigning

void ResignDialogRenderer::Describe(Type<ResignDialogRenderer>& type) {
    type.Base<ui::DialogRenderer>()
        .Operation("Resign", &ResignDialogRenderer::Resign)
        .Operation("Cancel", &ResignDialogRenderer::Cancel);
}

// Marks the next showing as opened over the board and returns the dialog, so that the caller can
// show it in the same expression. Resign and Cancel both clear the mark, which keeps it from
// leaking into a later showing opened from elsewhere.
Ref<ResignDialogRenderer> ResignDialogRenderer::FromPlaymat() {
    fromPlaymat = true;
    return this;
}

void ResignDialogRenderer::Resign() {
    Time::SetScale(1);
    Hide();
    run(std::make_shared<match::ResignMatch>());
    fromPlaymat = false;
}

// Time and board input are touched only when the dialog was opened over the board; opened from
// elsewhere, it just goes back. The flag is cleared last because the branch above depends on it.
void ResignDialogRenderer::Cancel() {
    if (fromPlaymat) {
        Time::SetScale(1);
        setBoardInput(true);
    }
    GoBack();
    fromPlaymat = false;
}

void PlaymatResignButton::Describe(Type<PlaymatResignButton>& type) {
    type.Base<Component>().Operation("Open", &PlaymatResignButton::Open);
}

// The dialog is looked up before the board is locked, so a failed lookup does not leave the board
// without input and without a dialog to give it back.
void PlaymatResignButton::Open() {
    const auto dialog = core::Finder::FindOrThrow<ResignDialogRenderer>()->FromPlaymat();
    run(dialog->Show());
    setBoardInput(false);
}

void HasResignedDialogRenderer::Describe(Type<HasResignedDialogRenderer>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("username", &HasResignedDialogRenderer::username)
        .Field("unrankedname", &HasResignedDialogRenderer::unrankedname)
        .Field("EloChange", &HasResignedDialogRenderer::EloChange)
        .Field("NewEloScore", &HasResignedDialogRenderer::NewEloScore)
        .Operation("GoToMenus", &HasResignedDialogRenderer::GoToMenus);
}

// Each label is optional, and the same name goes to both name labels. Numbers are written plainly:
// a change of -12 shows as "-12", one of 8 as "8" without a plus sign.
void HasResignedDialogRenderer::EloChanges(const std::string& name, int eloChange, int newEloScore) {
    for (const auto& label : {username, unrankedname}) {
        if (label) label->SetText(name);
    }
    if (EloChange) EloChange->SetText(std::to_string(eloChange));
    if (NewEloScore) NewEloScore->SetText(std::to_string(newEloScore));
}

Routine HasResignedDialogRenderer::Show() {
    // On the executor the dialog still comes up when whoever showed it gives up waiting.
    co_yield commands::CommandUtil::Execute(DialogRenderer::Show());
    if (animator) animator->sceneObject().SetActive(true);
}

void HasResignedDialogRenderer::GoToMenus() {
    // The match type is read now and handed on as a flag, so toMenus needs nothing from the match
    // model once the scene changes. Play-by-mail and friend matches lead to the continue-game
    // menu, the others to game selection.
    const net::MatchType type = match::MatchModel::Find()->MatchType;
    run(toMenus(type == net::MatchType::PBM || type == net::MatchType::Friend));
}

// The back and next-game buttons

void PlaymatBackButton::Describe(Type<PlaymatBackButton>& type) {
    type.Base<Component>()
        .Operation("Back", &PlaymatBackButton::Back)
        .Operation("SetButtonActive", &PlaymatBackButton::SetButtonActive)
        .Operation("SetActive", &PlaymatBackButton::SetActive);
}

void PlaymatBackButton::OnStart() {
    if (match::MatchModel::Find()->IsOfflineMatch()) sceneObject().SetActive(false);
}

void PlaymatBackButton::Back() {
    // The exchange sets the flag and returns its old value, so the first press goes through and
    // later ones return here. The flag is not cleared again, which makes this one trip per
    // component.
    if (std::exchange(goingBack, true)) return;
    run(backToMenus());
}

void PlaymatBackButton::SetButtonActive(bool interactable) {
    setInteractable(sceneObject(), interactable);
}

void PlaymatBackButton::SetActive(bool active) {
    sceneObject().SetActive(active);
}

void NextGameProvider::Describe(Type<NextGameProvider>& type) {
    type.Base<Component>();
}

void PlaymatNextGameButton::Describe(Type<PlaymatNextGameButton>& type) {
    type.Base<Component>()
        .Field("GameCount", &PlaymatNextGameButton::GameCount)
        .Field("animator", &PlaymatNextGameButton::animator)
        .Field("client", &PlaymatNextGameButton::client)
        .Operation("GotoNextGameProvider", &PlaymatNextGameButton::GotoNextGameProvider)
        .Operation("Hint", &PlaymatNextGameButton::Hint)
        .Operation("SetButtonActive", &PlaymatNextGameButton::SetButtonActive);
}

// The game on show is recorded as visited first, before the offline check, so it is recorded in
// offline matches too. The return after Destroy keeps a button that is about to go from starting a
// listing.
void PlaymatNextGameButton::OnStart() {
    core::Finder::FindOrThrow(nextGameProvider);
    core::Finder::FindOrThrow(notifications);
    const Ref<match::MatchModel> model = match::MatchModel::Find();
    if (model->GameID) currentGameID = *model->GameID;
    nextGameProvider->previouslyVisitedGames.push_back(currentGameID);
    if (model->IsOfflineMatch()) {
        Destroy(sceneObject());
        return;
    }
    UpdateCount();
}

// Recounts when the notifications' version differs from the cached one, not once per notification:
// a jump from 3 to 6 between two frames starts one listing. The version is cached before the count
// starts, otherwise each frame would start another while the first is still waiting.
void PlaymatNextGameButton::OnFrame() {
    if (!notifications || !notifications->Initialized()) return;
    const std::uint64_t version = notifications->Version();
    if (version == cachedVersion) return;
    cachedVersion = version;
    UpdateCount();
}

std::shared_ptr<online::GetReconnectableGames> PlaymatNextGameButton::getReconnectableGames() {
    return std::make_shared<online::GetReconnectableGames>(client);
}

void PlaymatNextGameButton::UpdateCount() {
    StartRoutine(count());
}

// The request is held in a local across the wait because its answer is read from the same object
// afterwards.
Routine PlaymatNextGameButton::count() {
    const auto games = getReconnectableGames();
    if (!games) co_return;
    co_yield games;
    // Only a listing that the service answered counts: a failure keeps the last count and target.
    if (!games->Answered() || !games->Games()) co_return;
    evaluate(*games->Games());
}

// Qualifying games are those where it is the player's turn, except the one on show; without an
// account none qualify. The count covers visited games too, since visits affect only the choice of
// target.
void PlaymatNextGameButton::evaluate(const std::vector<app::SaveMetaData>& games) {
    const auto account = match::MatchModel::Find()->GetPlayerAccountID();
    std::vector<const app::SaveMetaData*> qualifying;
    for (const app::SaveMetaData& game : games) {
        if (account && game.myTurn(*account) && game.gameID != currentGameID) qualifying.push_back(&game);
    }
    std::vector<core::GameID>& visited = nextGameProvider->previouslyVisitedGames;
    // There is no break, so the last unvisited game wins. With 4, 7 and 9 qualifying and 9
    // visited, next becomes 4, then 7, and stays 7.
    for (const app::SaveMetaData* game : qualifying) {
        if (std::ranges::find(visited, game->gameID) == visited.end()) next = *game;
    }
    // Once every game with the player's turn has been visited, the round starts again from the last of them.
    if (!next) {
        visited.clear();
        if (!qualifying.empty()) next = *qualifying.back();
    }
    const auto count = static_cast<int>(qualifying.size());
    if (animator) animator->sceneObject().SetActive(count > 0);
    if (GameCount) GameCount->SetText(count > 0 ? std::to_string(count) : "");
}

// Does nothing until a listing has supplied a target. Deactivating the object first takes the
// button away while the change is under way. The cancel message names the game being left, not the
// target.
void PlaymatNextGameButton::GotoNextGameProvider() {
    if (!next) return;
    sceneObject().SetActive(false);
    auto cancel = std::make_shared<net::CancelPBMTurn>();
    cancel->gameID = currentGameID;
    net::SessionProvider::Find()->Write(cancel);
    match::MatchModel::Find()->ExpectingRejoin = true;
    const commands::FailableCommandPtr chain = toNextGame(next->gameID) | commands::InterruptAfter(10);
    run(restoringTimeScale(chain));
}

void PlaymatNextGameButton::Hint() {
    if (animator) animator->SetTrigger("Update");
}

// Acts on the animator's object, the same one that evaluate shows and hides, rather than on the
// object that holds this component.
void PlaymatNextGameButton::SetButtonActive(bool interactable) {
    if (animator) setInteractable(animator->sceneObject(), interactable);
}

// The hand-over of a pass-and-play match

void PassAndPlayDialogRenderer::Describe(Type<PassAndPlayDialogRenderer>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("text", &PassAndPlayDialogRenderer::text)
        .Field("unblockEvent", &PassAndPlayDialogRenderer::unblockEvent)
        .Field("signal", &PassAndPlayDialogRenderer::signal)
        .Field("input", &PassAndPlayDialogRenderer::input);
}

// The board is locked before the dialog starts to show, and it stays locked when this routine
// ends: only Hide unlocks it. An input assigned in the scene is kept, and the lookup runs only
// when there is none.
Routine PassAndPlayDialogRenderer::Show(std::string name, core::AccountID /*accountID*/) {
    if (text) setTurnText(name);
    if (!input) core::Finder::TryFind(input);
    if (input) input->SetDisableSelections(true);
    const RoutineHandle shown = commands::CommandExecutor::Find()->Execute(DialogRenderer::Show());
    while (!shown->IsDone()) co_yield NextFrame;
    // Without its signal the hand-over cannot know when to unblock, and fails here.
    co_yield signal->GetWaitForSignal(unblockEvent);
}

void PassAndPlayDialogRenderer::Hide() {
    if (input) input->SetDisableSelections(false);
    DialogRenderer::Hide();
}

void PassAndPlayDialogRenderer::setTurnText(const std::string& name) {
    text->SetText(name);
}

// The end of a match

Routine ShowMatchResults::execute() {
    if (const auto online = core::Finder::TryFind<match::QuillanOnlineMatch>()) online->gameOver = true;
    // Without a live dialog on show, or with one that left with the menus' scene, there is nothing to hide.
    if (const Ref<ui::DialogRenderer> top = ui::DialogRenderer::Top()) co_yield top->HideAndWait();
    co_yield showMatchResultsDialog(saveMetaData.gameResults);
    co_yield NextFrame;
    if (resultsDialog) co_yield resultsDialog->HideAndWait();
    // The menus take the player into their scene on the way.
    co_yield match::MenuNavigation::Navigation().ShowContinueGame();
}

// Saving and quitting is awaited before the reconnection, so the two matches do not overlap. The
// play queue is required even when no match is on show, whereas the match itself is optional.
Routine MoveToPBMPlaymat::execute() {
    if (core::Finder::TryFind<match::QuillanMatch>()) co_yield std::make_shared<match::SaveAndQuitMatch>(true);
    core::Finder::FindOrThrow<online::PlayQueue>()->ResetTurnPlayed(gameID);
    co_yield match::MenuNavigation::Navigation().ReconnectTo(gameID);
}

void EnableOnLiveGames::Describe(Type<EnableOnLiveGames>& type) {
    type.Base<Component>();
}

void EnableOnLiveGames::OnStart() {
    StartRoutine(awaitMatch());
}

// Polls once per frame because the match may appear after this component has started. Until then
// the object keeps the active state it had.
Routine EnableOnLiveGames::awaitMatch() {
    Ref<match::QuillanMatch> found;
    while (!core::Finder::TryFind(found)) co_yield NextFrame;
    sceneObject().SetActive(found->IsLive());
}

// The server's word on the turn and on a resignation

Routine PBMTurnFinishedCommand::execute() {
    const auto model = core::Finder::TryFind<match::MatchModel>();
    if (model && model->GameID && model->GameID == message->GameID()) {
        auto play = std::make_shared<online::PlayPBMTurn>();
        play->gameID = model->GameID;
        net::SessionProvider::Find()->Write(play);
    }
    // Offline the button has gone, and there is nothing to hint.
    if (const auto button = core::Finder::TryFind<PlaymatNextGameButton>()) button->Hint();
    co_return;
}

// A message for another game, or one that arrives outside a match, is dropped without a dialog. If
// the player or the name's value is absent, the name stays empty and the dialog is still shown.
// The labels are filled before Show, so old figures do not appear first.
Routine ResignedFromGameCommand::execute() {
    const auto scenes = core::Finder::TryFind<app::SceneChangeModel>();
    const auto model = core::Finder::TryFind<match::MatchModel>();
    if (!scenes || !scenes->IsInMatch() || !model || !model->GameID || model->GameID != message->GameID()) co_return;
    std::string name;
    if (const data::EntityPtr player = model->GetPlayer()) {
        if (const auto text = player->GetAttribute(data::CoreAttributes::Name)->Value()) name = text->DisplayText();
    }
    const auto dialog = core::Finder::FindOrThrow<HasResignedDialogRenderer>();
    dialog->EloChanges(name, message->eloChange, message->newEloRating);
    co_yield dialog->Show();
}

}  // namespace kvr::playmat
