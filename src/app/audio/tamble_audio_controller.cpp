/*
 * Applies the player's volumes to the audio categories, and lowers the music for a while when
 * asked. `Duck` and `Unduck` start routines that move a shared multiplier, and `OnFrame` passes it
 * on together with the settings once either has changed.
 */
#include "app/audio/tamble_audio_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_controller.h"
#include "engine/time/time.h"

namespace kvr::app {

using namespace engine;

namespace {

constexpr std::array musicCategories{"Music", "2DAmbience"};
constexpr std::array sfxCategories{"UI", "WinLoseLevelUpChallenge"};

}  // namespace

RoutineHandle TambleAudioController::Duck(float duckPercent, float duration) {
    // The ramp starts from 1 even if the music is already ducked. At a multiplier of 0.4, the
    // minimum taken in `ramp` holds 0.4 until the new ramp falls below it, so the music does not
    // jump up.
    return StartRoutine(ramp(1, std::clamp(duckPercent, 0.0F, 1.0F), duration));
}

RoutineHandle TambleAudioController::Unduck(float duration) {
    return StartRoutine(ramp(duckMultiplier, 1, duration));
}

void TambleAudioController::OnStart() {
    Model = std::make_shared<AudioPreferencesModel>();
}

void TambleAudioController::OnFrame() {
    const auto audio = AudioController::Instance();
    // `cachedDuck` is empty at first and equals no number, so the first frame with a model and a
    // controller applies the volumes whatever the version is.
    if (!Model || !audio || (Model->Version() == cached && cachedDuck == duckMultiplier)) return;
    cached = Model->Version();
    cachedDuck = duckMultiplier;
    // A volume of 0.8 at a multiplier of 0.5 gives 0.4. Effects are not ducked.
    const float music = Model->MusicMuted() ? 0 : Model->MusicVolume() * duckMultiplier;
    const float effects = Model->SFXMuted() ? 0 : Model->SFXVolume();
    for (const char* category : musicCategories) audio->SetCategoryVolume(category, music);
    for (const char* category : sfxCategories) audio->SetCategoryVolume(category, effects);
}

Routine TambleAudioController::ramp(float start, float end, float duration) {
    const float began = Time::Now();
    // A duration of zero never enters the loop, so the division below cannot be by zero, and the
    // multiplier goes straight to its end.
    while (start != end && Time::Now() - began < duration) {
        // Of two ramps at once, the deeper duck and the faster recovery win.
        const float value = std::lerp(start, end, (Time::Now() - began) / duration);
        duckMultiplier = end < start ? std::min(duckMultiplier, value) : std::max(duckMultiplier, value);
        // The ramp is heard, not seen, so it asks for its frames itself.
        Time::WakeIn(0);
        co_yield NextFrame;
    }
    // The last step in the loop falls short of the end, so the exact value is set here.
    duckMultiplier = end;
}

}  // namespace kvr::app
