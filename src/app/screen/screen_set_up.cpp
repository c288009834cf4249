/*
 * These components act on the screen or on their own object from their life-cycle calls. Most
 * finish their work in `OnCreate` or `OnStart`; the multi-touch one goes on checking in each
 * frame, and compares version numbers so that it writes to the input system only after a change.
 */
#include "app/screen/screen_set_up.h"

#include <algorithm>

#include "app/preferences/prefs.h"
#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/drawing/rendering.h"
#include "engine/input/input.h"

namespace kvr::app {

using namespace engine;

void GameScreenOrientation::Describe(Type<GameScreenOrientation>& type) {
    type.Base<Component>().Field("aspectMode", &GameScreenOrientation::aspectMode);
}

Routine GameScreenOrientation::Apply(Mode mode) {
    const bool landscape = mode == Mode::Landscape;
    // Only the two directions of the wanted mode stay allowed, so the auto-rotation set a frame
    // later can't turn the screen out of it.
    Screen::Rotation() = {.orientation = landscape ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait,
                          .toPortrait = !landscape,
                          .toPortraitUpsideDown = !landscape,
                          .toLandscapeLeft = landscape,
                          .toLandscapeRight = landscape};
    co_yield NextFrame;
    Screen::Rotation().orientation = ScreenOrientation::AutoRotation;
}

void ConfigureMultiTouch::OnCreate() {
    pref = Prefs::Get().EnableMultiTouch.Setting();
    apply();
}

void ConfigureMultiTouch::OnFrame() {
    if (pref->Version() != cached) apply();
}

void ConfigureMultiTouch::apply() {
    // The version is taken before the value, so a change that came in between would be applied in
    // the next frame, not missed.
    cached = pref->Version();
    Input::SetMultiTouchEnabled(pref->Get());
}

void GLClearImmediate::OnCreate() {
    if (Application::Platform() != RuntimePlatform::Mac) Rendering::ClearScreen(Color::Black);
}

void RemoveOnPlatform::Describe(Type<RemoveOnPlatform>& type) {
    type.Base<Component>().Field("platforms", &RemoveOnPlatform::platforms);
}

void RemoveOnPlatform::OnCreate() {
    if (std::ranges::count(platforms, Application::Platform()) > 0) Destroy(sceneObject());
}

}  // namespace kvr::app
