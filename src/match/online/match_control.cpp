/*
 * Runs the ways out of a match as command routines, and a search for another game in which it is
 * the account's turn. The routines look up the model, the match and the queue as services when
 * they need them. Leaving on an error and saving both stop the message consumer before yielding
 * the model's exit command, while resigning settles the game first. A reload passes through an
 * empty scene and starts a separate routine for the next turn, which goes on after the command has
 * ended.
 */
#include "match/online/match_control.h"

#include "app/scenes/change_scene.h"
#include "app/scenes/scene_names.h"
#include "app/scenes/scene_transition.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/time/time.h"
#include "match/consumer/game_message_queue.h"
#include "match/consumer/match_message_consumer.h"
#include "match/model/match_model.h"
#include "match/model/quillan_match.h"
#include "match/navigation/menu_navigation.h"
#include "match/roads/play_turn_commands.h"
#include "net/records/pbm_messages.h"
#include "online/matchmaking/reconnectable_games.h"
#include "ui/dialogs/confirm_dialog.h"

namespace kvr::match {

using namespace engine;

namespace {

constexpr const char* ReloadFailureKey = "dialogmessages.continuegame.failure";
constexpr const char* TurnTitleKey = "playonline.yourTurn";
constexpr const char* TurnBodyKey = "multiplayer.yourTurn";

/// Leaves in the queue only the end of the match, if it came.
void terminateConsumer() {
    if (const Ref<WuxMatchMessageConsumer> consumer = core::Finder::TryFind<WuxMatchMessageConsumer>())
        consumer->TerminateEarly();
}

/// The model's way out, unless it offers none.
Routine exitMatch(Ref<MatchModel> model, bool returnToMenu) {
    if (const commands::CommandPtr exit = model->GetMatchExitCommand(returnToMenu)) co_yield exit;
}

void resignHosted(QuillanMatch& match) {
    match.Resign();
    match.DeleteSaveGame();
}

/// Runs the steps one after another.
Routine runAll(std::vector<SequencePtr> steps) {
    // The steps come by value, so the coroutine frame owns them after the caller's list is gone.
    // Null steps are skipped.
    for (const SequencePtr& step : steps) {
        if (step) co_yield step;
    }
}

/// The rest of a reload, which outlives the reload command: back to the menus when the turn cannot be played.
Routine playTurnOrReturn(std::shared_ptr<PlayAsyncTurnCommand> playTurn) {
    co_yield playTurn;
    // The status is read only once the command has run; success ends the routine before the way
    // back to the menus.
    if (playTurn->Status().Succeeded()) co_return;
    co_yield std::make_shared<app::ChangeScene>(app::SceneNames::Menus, true);
    co_yield app::TambleCameraFade::GetFadeFromBlack();
    if (const commands::CommandPtr menu = MenuNavigation::Navigation().ShowGameSelect()) co_yield menu;
    const Ref<ui::ErrorDialog> dialog = core::Finder::FindOrThrow<ui::ErrorDialog>();
    dialog->WithMessage(core::L::Localize(ReloadFailureKey));
    co_yield dialog->ShowOnStack();
}

}  // namespace

Routine LeaveMatchDueToError::execute() {
    const Ref<ui::ErrorDialog> dialog = core::Finder::FindOrThrow<ui::ErrorDialog>();
    dialog->WithMessage(core::L::Localize(ErrorMessage));
    // The exit waits until the dialog is no longer visible. A reference that turns null ends the
    // wait too.
    co_yield dialog->Show();
    while (dialog && dialog->Visible()) co_yield NextFrame;
    terminateConsumer();
    co_yield exitMatch(MatchModel::Find(), true);
}

Routine ReloadMatch::execute() {
    terminateConsumer();
    const Ref<MatchModel> model = MatchModel::Find();
    // Copied before the model is uninitialized, so the turn command does not depend on what that
    // leaves behind.
    const std::optional<core::GameID> gameID = model->GameID;
    model->Uninitialize();
    co_yield runAll({app::TambleCameraFade::GetFadeToBlack(),
                     std::make_shared<app::ChangeScene>(app::SceneNames::EmptyScene, true)});
    Time::SetScale(1);
    // Without a game the turn command fails at once, and that failure returns to the menus like any other.
    commands::CommandUtil::Execute(playTurnOrReturn(std::make_shared<PlayAsyncTurnCommand>(gameID, clientID, 0)));
}

Routine ResignMatch::execute() {
    const Ref<MatchModel> model = MatchModel::Find();
    // Set ahead of the branches, so the model is marked even when the command stops at a finished
    // match.
    model->HasResigned = true;
    const Ref<QuillanMatch> match = core::Finder::FindOrThrow<QuillanMatch>();
    const Ref<SimpleGameMessageQueue> queue = SimpleGameMessageQueue::Find();
    if (queue->GameCompletedRcvd) {
        // A finished match stops here without the exit below; a finished tutorial still deletes
        // its save and exits.
        if (model->MatchType != net::MatchType::Tutorial) co_return;
        resignHosted(*match);
    } else if (model->IsOfflineMatch()) {
        resignHosted(*match);
    } else {
        auto resign = std::make_shared<net::ResignPBMGame>();
        resign->gameID = queue->GameID;
        // The exit does not wait for an answer. An online match sends this type without a counter,
        // so it is not kept for resending.
        match->Write(resign);
    }
    co_yield exitMatch(model, true);
}

Routine SaveAndQuitMatch::execute() {
    // Must come before the exit: an online match writes its parting message to the socket, which
    // has to exist still.
    co_yield core::Finder::FindOrThrow<QuillanMatch>()->LeavePlaymatWithoutResigning();
    terminateConsumer();
    co_yield exitMatch(MatchModel::Find(), !toPlaymat);
}

Routine QueryForMatchTurn::execute() {
    const Ref<MatchModel> model = MatchModel::Find();
    const std::optional<core::GameID> current = model->GameID;
    const auto request = std::make_shared<online::GetReconnectableGames>(model->jsonGameID);
    co_yield request;
    // The request's status says nothing: an absent or empty list shows nothing.
    if (!request->Games()) co_return;
    for (const app::SaveMetaData& game : *request->Games()) {
        if (!game.myTurn(accountID) || game.gameID == current) continue;
        // Set before the pop-up, so the game is reported even when the navigation gives no command
        // to show.
        found = game.gameID;
        NotificationPopupData popup{.titleKey = TurnTitleKey, .bodyKey = TurnBodyKey};
        for (const net::AccountIDUsernameMetadata& player : game.names) popup.userNames.push_back(player.username);
        popup.gameID = game.gameID;
        popup.actionable = true;
        if (const commands::CommandPtr show = MenuNavigation::Navigation().ShowNotificationPopup(popup)) co_yield show;
        // The first game that fits ends the search, so one command shows at most one pop-up.
        co_return;
    }
}

}  // namespace kvr::match
