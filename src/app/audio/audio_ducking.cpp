/*
 * Finds the ducking settings for an audio category. `GetConfiguration` climbs from the category
 * through its parents and asks `find` at each step, which looks in the configured list before it
 * falls back to a built-in entry.
 */
#include "app/audio/audio_ducking.h"

#include "engine/audio/audio_controller.h"
#include "engine/base/log.h"

namespace kvr::app {

using namespace engine;

void AudioDuckingConfiguration::Describe(Type<AudioDuckingConfiguration>& type) {
    // "DuckPercent" is described through its setter, which clamps it to 0..1, while the other
    // members are plain fields.
    type.Field("CategoryName", &AudioDuckingConfiguration::CategoryName)
        .Property("DuckPercent", &AudioDuckingConfiguration::DuckPercent, &AudioDuckingConfiguration::SetDuckPercent)
        .Field("DuckDownDuration", &AudioDuckingConfiguration::DuckDownDuration)
        .Field("DuckUpDuration", &AudioDuckingConfiguration::DuckUpDuration);
}

void AudioCategoryDuckingDictionary::Describe(Type<AudioCategoryDuckingDictionary>& type) {
    type.Base<Component>().Field("duckingConfigs", &AudioCategoryDuckingDictionary::duckingConfigs);
}

std::optional<AudioDuckingConfiguration> AudioCategoryDuckingDictionary::GetConfiguration(
    const AudioCategory& category) const {
    // A category under "SFX" with no entry of its own gets the settings of "SFX". The climb ends
    // there, as the built-in entry counts as a match, and ancestors further up are not asked.
    for (const AudioCategory* each = &category; each; each = AudioController::Instance()->ParentOf(*each)) {
        if (auto configuration = find(each->name)) return configuration;
    }
    Log::Error("Audio Ducking Configuration cannot be found for " + category.name + " or any of its ancestors");
    return std::nullopt;
}

std::optional<AudioDuckingConfiguration> AudioCategoryDuckingDictionary::find(const std::string& categoryName) const {
    // Searching from the back is what lets the last of several entries for one name win.
    const auto listed = std::find_if(duckingConfigs.rbegin(), duckingConfigs.rend(),
                                     [&](const auto& each) { return each.CategoryName == categoryName; });
    if (listed != duckingConfigs.rend()) return *listed;
    if (categoryName != "SFX" && categoryName != "VO") return std::nullopt;

    AudioDuckingConfiguration builtIn;
    builtIn.CategoryName = categoryName;
    builtIn.SetDuckPercent(0.25F);
    builtIn.DuckDownDuration = 0.4F;
    builtIn.DuckUpDuration = 0.2F;
    return builtIn;
}

}  // namespace kvr::app
