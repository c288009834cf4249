/*
 * Moves the curtain by an animation flag and wraps its fades as commands, which look the manager
 * up through `Finder` and do without it if there is none.
 */
#include "app/scenes/scene_transition.h"

#include "core/services/finder.h"

namespace kvr::app {

using namespace engine;

namespace {

constexpr const char* visibleFlag = "Visible";

Routine fade(bool toBlack) {
    if (const auto manager = core::Finder::TryFind<SceneTransitionManager>()) co_yield manager->Transition(toBlack);
}

}  // namespace

void SceneTransitionManager::Describe(Type<SceneTransitionManager>& type) {
    type.Base<Component>().Field("curtain", &SceneTransitionManager::curtain);
}

Routine SceneTransitionManager::Transition(bool visible) {
    // The flag starts the animation, and the signal awaited below ends the routine.
    curtain->SetAnimationFlag(visibleFlag, visible);
    co_yield curtain->WaitForSignal("Unblock");
}

bool SceneTransitionManager::IsInTransition() const {
    // Tells what was last asked for, not how far the animation is: `IsBlack` turns true as the
    // fade to black begins, and false as the fade back begins.
    return curtain->GetAnimationFlag(visibleFlag);
}

commands::CommandPtr TambleCameraFade::GetFadeToBlack() {
    return commands::AsCommand(fade(true));
}

commands::CommandPtr TambleCameraFade::GetFadeFromBlack() {
    return commands::AsCommand(fade(false));
}

void TambleCameraFade::JumpToBlack() {}

bool TambleCameraFade::IsBlack() {
    const auto manager = core::Finder::TryFind<SceneTransitionManager>();
    return !manager || manager->IsInTransition();
}

}  // namespace kvr::app
