#include "match/online/match_control.h"

#include "app/scenes/change_scene.h"
#include "app/scenes/scene_names.h"
#include "app/scenes/scene_transition.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "engine/time/time.h"
#include "match/model/match_model.h"
#include "match/navigation/menu_navigation.h"
#include "match/roads/play_turn_commands.h"
#include "ui/dialogs/confirm_dialog.h"

namespace kvr::match {

using namespace engine;

namespace {

constexpr const char* ReloadFailureKey = "dialogmessages.continuegame.failure";

/// Runs the steps one after another.
Routine runAll(std::vector<SequencePtr> steps) {
    for (const SequencePtr& step : steps) {
        if (step) co_yield step;
    }
}

/// The rest of a reload, which outlives the reload command: back to the menus when the turn cannot be played.
Routine playTurnOrReturn(std::shared_ptr<PlayAsyncTurnCommand> playTurn) {
    co_yield playTurn;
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
    co_yield dialog->Show();
    while (dialog && dialog->Visible()) co_yield NextFrame;
    co_yield MatchModel::Find()->GetMatchExitCommand(true);
}

Routine ReloadMatch::execute() {
    const Ref<MatchModel> model = MatchModel::Find();
    const std::optional<core::GameID> gameID = model->GameID;
    model->Uninitialize();
    co_yield runAll({app::TambleCameraFade::GetFadeToBlack(),
                     std::make_shared<app::ChangeScene>(app::SceneNames::EmptyScene, true)});
    Time::SetScale(1);
    if (!gameID) co_return;
    commands::CommandUtil::Execute(playTurnOrReturn(std::make_shared<PlayAsyncTurnCommand>(*gameID, clientID, 0)));
}

}  // namespace kvr::match
