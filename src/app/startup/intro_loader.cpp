/*
 * Keeps an animated overlay on screen across the load of "Main". `load` drives the animator with
 * "In" and "Out", while the animation's events report back through `splashing` and
 * `transitionComplete`.
 */
#include "app/startup/intro_loader.h"

#include "app/scenes/scene_names.h"
#include "app/screen/screen_set_up.h"
#include "app/startup/game_init.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/device/application.h"

namespace kvr::app {

using namespace engine;

namespace {

bool hasStartedUp() {
    // Until "Main" is loaded there may be no `GameInit` to find; that counts as not started.
    const auto init = core::Finder::TryFind<GameInit>();
    return init && init->initialized;
}

}  // namespace

void IntroLoader::Describe(Type<IntroLoader>& type) {
    type.Base<Component>()
        .Field("anim", &IntroLoader::anim)
        .Field("root", &IntroLoader::root)
        .Field("splashing", &IntroLoader::splashing)
        .Operation("waitForSplash", &IntroLoader::waitForSplash)
        .Operation("splashComplete", &IntroLoader::splashComplete)
        .Operation("transitionComplete", &IntroLoader::transitionComplete);
}

void IntroLoader::transitionComplete() {
    anim->SetEnabled(false);
    // The root holds this component too, so nothing may rely on it after this call.
    Destroy(root);
}

Routine IntroLoader::load() {
    if (Application::IsMobile()) co_yield GameScreenOrientation::Apply(GameScreenOrientation::Mode::Landscape);
    anim->SetTrigger("In");
    // Must come before the load, or the overlay and this routine would go with the old scene.
    root->KeepAcrossScenes();
    co_yield Scenes::LoadAsync(SceneNames::Main);
    co_yield WaitUntil(hasStartedUp);
    // One more frame passes before the first look at `splashing`, which the animation events may
    // still change.
    co_yield NextFrame;
    while (splashing) co_yield NextFrame;
    anim->SetTrigger("Out");
}

}  // namespace kvr::app
