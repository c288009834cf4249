#pragma once

#include <cstdint>

#include "app/diagnostics/fps_tracker.h"
#include "core/diagnostics/memory_tracker.h"
#include "net/session/session_provider.h"

namespace kvr::app {

/// The fingers on the screen in this frame.
struct FingerCount {
    /// Neither ended nor cancelled.
    int down = 0;
    bool touchBegan = false;
};

/// The overlay with frame rate, memory and latency. It starts hidden; Alt+M toggles it, and on a phone a fourth finger.
class DiagnosticsDisplay : public engine::Component {
public:
    static constexpr std::uint64_t bytesInMebibyte = 1'048'576;

    /// In mebibytes.
    struct MemoryFigures {
        std::uint64_t current, min, max, free, profiler;
    };

    static void Describe(engine::Type<DiagnosticsDisplay>& type);
    static FingerCount GetFingerCount();
    static bool ShouldToggle();

    bool Visible() const { return visible; }
    void SetVisible(bool value);
    /// Forgets the extremes.
    void Reset();
    void UpdateData();

    virtual void SetFps(int current, int min, int max) = 0;
    virtual void SetMemory(const MemoryFigures& memory) = 0;
    /// In milliseconds; refreshed while there is a session.
    virtual void SetPing(double latencyAverage) = 0;

    void OnCreate() override;
    void OnFrame() override;

    /// The seconds between refreshes.
    float UpdateFrequency = 0.5F;

protected:
    virtual void initialize() {}
    virtual void visibilityChanged() {}

private:
    engine::Ref<FPSTracker> fpsTracker;
    core::MemoryTracker memoryTracker;
    engine::Ref<net::SessionProvider> sessionProvider;
    float elapsed = 0;
    bool visible = false;
};

}  // namespace kvr::app
