/*
 * Turns held hot keys into a time scale. Each frame works out two flags and touches the engine
 * only when one changes.
 */
#include "app/cheats/timelord.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/time/time.h"

namespace kvr::app {

using namespace engine;

namespace {

bool allHeld(const std::vector<KeyCode>& keys) {
    // `all_of` is true for an empty list, which would otherwise count as held in every frame.
    return !keys.empty() && std::ranges::all_of(keys, Input::KeyHeld);
}

}  // namespace

void Timelord::Describe(Type<Timelord>& type) {
    type.Base<Component>()
        .Field("spedUpTimeHotkeys", &Timelord::spedUpTimeHotkeys)
        .Field("slowedDownTimeHotkeys", &Timelord::slowedDownTimeHotkeys)
        .Field("spedUpTimescale", &Timelord::spedUpTimescale)
        .Field("slowedDownTimescale", &Timelord::slowedDownTimescale)
        .Field("defaultTimeScale", &Timelord::defaultTimeScale)
        .Operation("SetDefaultTimeScale", &Timelord::SetDefaultTimeScale);
}

void Timelord::SetDefaultTimeScale(float scale) {
    defaultTimeScale = scale;
    Time::SetScale(scale);
}

void Timelord::OnFrame() {
    const bool faster = allHeld(spedUpTimeHotkeys);
    // With Tab and both Shift keys down the default scale is 7.5; letting go of the left one gives
    // 0.2.
    const bool slower = !faster && allHeld(slowedDownTimeHotkeys);
    // A scale set elsewhere therefore lasts until the flags next change.
    if (faster == speedUpActive && slower == slowDownActive) return;
    speedUpActive = faster;
    slowDownActive = slower;
    const float otherwise = slower ? slowedDownTimescale : defaultTimeScale;
    Time::SetScale(faster ? spedUpTimescale : otherwise);
}

}  // namespace kvr::app
