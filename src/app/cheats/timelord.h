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
    void SetSpeedUpActive(bool value) { speedUpActive = value; }
    bool SlowDownActive() const { return slowDownActive; }
    /// Set only while no speed-up is; cleared at any time.
    void SetSlowDownActive(bool value) {
        if (!value || !speedUpActive) slowDownActive = value;
    }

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
