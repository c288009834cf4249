#pragma once

#include "engine/scene/component.h"

namespace kvr::app {

/// Counts frames over each real second, and keeps the extremes.
class FPSTracker final : public engine::Component {
public:
    int CurrentFps() const { return currentFps; }
    int MinFps() const { return minFps; }
    int MaxFps() const { return maxFps; }
    /// All three figures start again from the last frame's rate.
    void Reset();

    void OnEnable() override { Reset(); }
    void OnFrame() override;

private:
    float elapsed = 0;
    int frameCount = 0;
    int currentFps = 0;
    int minFps = 0;
    int maxFps = 0;
};

}  // namespace kvr::app
