#pragma once

#include <memory>
#include <optional>

#include "app/audio/audio_preferences_model.h"
#include "data/providers/data_provider.h"

namespace kvr::app {

/// Keeps the volumes of the music and sound-effect categories at the player's settings, and ducks the music.
class TambleAudioController final : public data::DataProvider {
public:
    /// Both ramp the music's share of its volume, over scaled seconds: from 1 down to `duckPercent`, and back up.
    engine::RoutineHandle Duck(float duckPercent, float duration);
    engine::RoutineHandle Unduck(float duration);

    void OnStart() override;
    void OnFrame() override;

    /// Null until the controller starts.
    std::shared_ptr<AudioPreferencesModel> Model;

private:
    engine::Routine ramp(float start, float end, float duration);

    float duckMultiplier = 1;
    /// What was last applied.
    std::optional<float> cachedDuck;
    std::uint64_t cached = 0;
};

}  // namespace kvr::app
