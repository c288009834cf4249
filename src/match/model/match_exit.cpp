/*
 * Commands that leave a match or pause its playback. Both ways out clear the match model before
 * the scene changes, so whatever depends on the match has to be read earlier. The steps run
 * strictly in sequence, each yielded until it is done.
 */
#include "match/model/match_exit.h"

#include "app/scenes/change_scene.h"
#include "app/scenes/scene_names.h"
#include "app/scenes/scene_transition.h"
#include "commands/runners/command_util.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "match/model/match_model.h"
#include "match/navigation/menu_navigation.h"
#include "ui/dialogs/confirm_dialog.h"

namespace kvr::match {

engine::Routine MatchExitTransitionHelper::execute() {
    // The menu depends on the match, which the model forgets first.
    const commands::CommandPtr menu = returnToMenu ? matchModel->GetPostMatchMenuCommand() : nullptr;
    matchModel->Uninitialize();
    std::vector<engine::SequencePtr> chain = {app::TambleCameraFade::GetFadeToBlack(),
                                              std::make_shared<app::ChangeScene>(app::SceneNames::EmptyScene, true),
                                              std::make_shared<app::ChangeScene>(app::SceneNames::Menus, true)};
    // Without a menu, either because none was asked for or because the model gave none, the chain
    // ends after the scene change with the screen still black.
    if (menu) {
        chain.push_back(menu);
        chain.push_back(app::TambleCameraFade::GetFadeFromBlack());
    }
    // Drives each step to its end before the next begins, passing on what it yields.
    for (const engine::SequencePtr& step : chain) {
        while (advance(step)) co_yield step->Current();
    }
}

engine::Routine PlaymatTimeout::execute() {
    MatchModel::Find()->Uninitialize();
    co_yield std::make_shared<app::ChangeScene>(app::SceneNames::Menus, true);
    // The menu command is started but not yielded, so this routine goes on to the fade and the
    // dialog by itself.
    if (const commands::CommandPtr menu = MenuNavigation::Navigation().ShowGameSelect())
        commands::CommandUtil::Execute(menu);
    // The fade is skipped when the screen is not black.
    if (app::TambleCameraFade::IsBlack()) co_yield app::TambleCameraFade::GetFadeFromBlack();
    const engine::Ref<ui::ErrorDialog> dialog = core::Finder::FindOrThrow<ui::ErrorDialog>();
    dialog->WithMessage(core::L::Localize(TimeoutKey));
    co_yield dialog->Show();
}

// A null effect gives a delay of 0 instead of being dereferenced.
Delay::Delay(const std::shared_ptr<net::AIDelayEffect>& effect) : DelayMagnitude(effect ? effect->DelayMagnitude : 0) {}

Delay::Delay(const std::shared_ptr<net::AnimationDelayEffect>& effect)
    : DelayMagnitude(effect ? static_cast<float>(effect->Duration) : 0) {}

engine::Routine Delay::execute() {
    co_yield engine::WaitForSeconds{DelayMagnitude};
}

}  // namespace kvr::match
