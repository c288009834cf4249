#pragma once

#include <vector>

#include "engine/input/key_code.h"
#include "engine/scene/component.h"

namespace kvr::app {

/// Runs time faster or slower while its hot keys are held. Speeding up goes before slowing down.
class Timelord final : public engine::Component {
public:
    static void Describe(engine::Type<Timelord>& type);

    float DefaultTimeScale() const { return defaultTimeScale; }
    /// Also sets the engine's time scale.
    void SetDefaultTimeScale(float scale);
    bool SpeedUpActive() const { return speedUpActive; }
    bool SlowDownActive() const { return slowDownActive; }

    void OnFrame() override;

private:
    std::vector<engine::KeyCode> spedUpTimeHotkeys{engine::KeyCode::Tab, engine::KeyCode::LeftShift};
    std::vector<engine::KeyCode> slowedDownTimeHotkeys{engine::KeyCode::Tab, engine::KeyCode::RightShift};
    float spedUpTimescale = 7.5F;
    float slowedDownTimescale = 0.2F;
    float defaultTimeScale = 1;
    bool speedUpActive = false;
    bool slowDownActive = false;
};

}  // namespace kvr::app
