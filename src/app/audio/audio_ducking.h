#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_item.h"
#include "engine/scene/component.h"

namespace kvr::app {

/// How far and how fast the music gives way to the sounds of one category.
class AudioDuckingConfiguration {
public:
    static void Describe(engine::Type<AudioDuckingConfiguration>& type);

    float DuckPercent() const { return duckPercent; }
    void SetDuckPercent(float value) { duckPercent = std::clamp(value, 0.0F, 1.0F); }

    std::string CategoryName;
    float DuckDownDuration = 0;
    float DuckUpDuration = 0;

private:
    float duckPercent = 0;
};

class AudioCategoryDuckingDictionary final : public engine::Component {
public:
    static void Describe(engine::Type<AudioCategoryDuckingDictionary>& type);

    /// That of the category, or of its nearest ancestor that has one. Having none is logged as an error.
    std::optional<AudioDuckingConfiguration> GetConfiguration(const engine::AudioCategory& category) const;

    /// "SFX" and "VO" have a built-in configuration unless they are listed here. Of two for a name the last counts.
    std::vector<AudioDuckingConfiguration> duckingConfigs;

private:
    std::optional<AudioDuckingConfiguration> find(const std::string& categoryName) const;
};

}  // namespace kvr::app
