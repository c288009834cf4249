#pragma once

#include "app/analytics/performance_events.h"
#include "engine/scene/component.h"

namespace kvr::app {

class AnalyticsManager;

/// Measures the frame rate of a scene and the memory around its change, and reports both as the scene is left.
class PerformanceMetrics final : public engine::Component {
public:
    static void Describe(engine::Type<PerformanceMetrics>& type);

    /// Samples this frame, and folds the period into the scene's figures when it is over or `force` is set.
    void SendPeriodicAnalytics(bool force);

    // The readings of a scene change, in its order.
    void UpdateScenePreUnloadMemory();
    void UpdateScenePostUnloadMemory();
    void UpdateNextScenePreLoadMemory();
    void UpdateScenePostLoadMemory();
    /// Reports unless a name is empty, and begins the next scene's figures. `start` may be null.
    void SendSceneChangeAnalytics(const std::string& leaving, const std::string& entering,
                                  const AnalyticsSceneChangeStart* start);

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override { SendPeriodicAnalytics(false); }

    /// The length of a period.
    int sendOnSeconds = 10;

private:
    void resetPeriod();
    void resetScene();

    float lastSent = 0;
    AveragedPerformanceMetric periodicFrameRate;
    AveragedPerformanceMetric sceneFrameRate;
    float sceneNextPreLoadMemory = 0;
    SceneMemory sceneMemory;
    engine::Ref<AnalyticsManager> analyticsManager;
};

}  // namespace kvr::app
