#pragma once

#include <cstdint>

#include "app/analytics/averaged_performance_metric.h"
#include "core/ids/guid.h"
#include "net/analytics/analytics_message.h"

namespace kvr::app {

/// The decimal megabytes in which every event counts memory.
constexpr float ToMegabytes(std::uint64_t bytes) {
    return static_cast<float>(bytes) / 1000 / 1000;
}

/// A clean-up after the system's low-memory warning.
class MemoryWarningAnalyticsEvent final : public net::ClientAnalyticsMessage {
public:
    MemoryWarningAnalyticsEvent(std::uint64_t bytesBefore, std::uint64_t bytesAfter, const std::string& scene);
};

class AnalyticsSceneChangeStart final : public net::ClientAnalyticsMessage {
public:
    AnalyticsSceneChangeStart(const core::Guid& transitionId, const std::string& leaving, const std::string& entering);

    const core::Guid sceneTransitionInstanceId;
    /// In UTC milliseconds. It is not sent, but times the change.
    const std::int64_t Timestamp;
};

/// The base of the events that report a frame rate, with the device and screen that it was measured on.
class AnalyticsPerformance : public net::ClientAnalyticsMessage {
protected:
    AnalyticsPerformance(const AveragedPerformanceMetric& frameRate, std::string eventName);
};

/// The megabytes in use over a scene's life: before it was loaded, around its unloading, and with the next one in.
struct SceneMemory {
    float preLoad = 0;
    float preUnload = 0;
    float postUnload = 0;
    float postLoad = 0;
};

class AnalyticsSceneChangePerformance final : public AnalyticsPerformance {
public:
    /// `start` may be null.
    AnalyticsSceneChangePerformance(const AveragedPerformanceMetric& frameRate, const std::string& leaving,
                                    const std::string& entering, const SceneMemory& memory,
                                    const AnalyticsSceneChangeStart* start);
};

class AnalyticsPeriodicPerformance final : public AnalyticsPerformance {
public:
    AnalyticsPeriodicPerformance(const AveragedPerformanceMetric& frameRate, const std::string& currentScene,
                                 float lowMemory, float highMemory, float timeScale);
};

}  // namespace kvr::app
