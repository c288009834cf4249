/*
 * Gathers frame rates on two levels: each sampled frame goes into a period, and a finished period
 * goes into the scene's figures as a single sample. A scene change takes the memory readings first
 * and calls `SendSceneChangeAnalytics` last, since that call reports them and starts the next
 * scene's figures.
 */
#include "app/analytics/performance_metrics.h"

#include "app/analytics/analytics_manager.h"
#include "core/diagnostics/memory_tracker.h"
#include "engine/time/time.h"

namespace kvr::app {

using namespace engine;

namespace {

float currentMemory() {
    return ToMegabytes(core::MemoryTracker::GetCurrentMemoryUsage());
}

}  // namespace

void PerformanceMetrics::Describe(Type<PerformanceMetrics>& type) {
    type.Base<Component>().Field("sendOnSeconds", &PerformanceMetrics::sendOnSeconds);
}

void PerformanceMetrics::SendPeriodicAnalytics(bool force) {
    // Guards the division below. Such a frame is skipped even when `force` is set, so nothing is
    // folded then.
    if (Time::UnscaledDelta() <= 0) return;
    // The cast cuts off the fraction: a frame of 0.016 s gives 62.5 and counts as 62.
    periodicFrameRate.Sample(static_cast<int>(1 / Time::UnscaledDelta()));
    if (!force && Time::Unscaled() - lastSent < static_cast<float>(sendOnSeconds)) return;
    sceneFrameRate.Fold(periodicFrameRate);
    resetPeriod();
}

void PerformanceMetrics::UpdateScenePreUnloadMemory() {
    // A scene left before its first period is over would otherwise report its frame rates as -1.
    if (sceneFrameRate.NumSamples == 0) SendPeriodicAnalytics(true);
    sceneMemory.preUnload = currentMemory();
}

void PerformanceMetrics::UpdateScenePostUnloadMemory() {
    sceneMemory.postUnload = currentMemory();
}

void PerformanceMetrics::UpdateNextScenePreLoadMemory() {
    sceneNextPreLoadMemory = currentMemory();
}

void PerformanceMetrics::UpdateScenePostLoadMemory() {
    sceneMemory.postLoad = currentMemory();
}

void PerformanceMetrics::SendSceneChangeAnalytics(const std::string& leaving, const std::string& entering,
                                                  const AnalyticsSceneChangeStart* start) {
    if (analyticsManager && !leaving.empty() && !entering.empty()) {
        analyticsManager->logAnalyticsMessage(
            std::make_shared<AnalyticsSceneChangePerformance>(sceneFrameRate, leaving, entering, sceneMemory, start));
    }
    // This waits until the report is built, which still needs the `preLoad` of the scene being
    // left.
    sceneMemory.preLoad = sceneNextPreLoadMemory;
    resetScene();
}

void PerformanceMetrics::OnCreate() {
    sceneMemory.preLoad = currentMemory();
    resetScene();
}

void PerformanceMetrics::OnStart() {
    analyticsManager = core::GameManagers::GetMgr<AnalyticsManager>();
}

void PerformanceMetrics::resetPeriod() {
    lastSent = Time::Unscaled();
    periodicFrameRate.Reset();
}

void PerformanceMetrics::resetScene() {
    resetPeriod();
    sceneFrameRate.Reset();
}

}  // namespace kvr::app
