/*
 * Builds the analytics events for memory warnings, scene changes and frame rates. Device, screen
 * and platform are read while an event is constructed, so it describes that moment and not the
 * time of sending. The two frame-rate events share the `AnalyticsPerformance` constructor and then
 * append their own fields to `data`. A scene change is told by two events: the first keeps its id
 * and time, and the second reads them back to link the pair and to measure the change.
 */
#include "app/analytics/performance_events.h"

#include <fmt/core.h>

#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/device/system_info.h"
#include "engine/time/time.h"
#include "ui/platform/platform_util.h"

namespace kvr::app {

using namespace engine;

namespace {

// A mobile device is named by its model alone. Elsewhere the processor, the graphics device and
// its id are joined into one string.
std::string deviceGeneration() {
    const SystemInfo& system = SystemInfo::Current();
    if (Application::IsMobile()) return system.deviceModel;
    return fmt::format("{} & {} ({})", system.processorType, system.graphics.deviceName, system.graphics.deviceId);
}

// -1 says that there is no figure, either off mobile or where the screen reports a DPI of 0.
Value screenDpi() {
    if (!Application::IsMobile()) return -1;
    return Screen::Dpi() == 0 ? -1.0F : Screen::Dpi();
}

Value screenDiagonal() {
    return Application::IsMobile() ? Value(ui::PlatformUtil::GetDiagonalScreenSize()) : Value(-1);
}

}  // namespace

// Callers pass plain bytes, as the conversion happens here: 1,500,000 bytes are sent as 1.5.
MemoryWarningAnalyticsEvent::MemoryWarningAnalyticsEvent(std::uint64_t bytesBefore, std::uint64_t bytesAfter,
                                                         const std::string& scene)
    : ClientAnalyticsMessage("memoryWarning", Value::Map{{"memoryBefore", ToMegabytes(bytesBefore)},
                                                         {"memoryAfter", ToMegabytes(bytesAfter)},
                                                         {"scene", scene},
                                                         {"isDevelopmentBuild", Application::IsDevelopmentBuild()},
                                                         {"qualitySetting", Screen::QualityLevel()},
                                                         {"deviceGeneration", deviceGeneration()}}) {}

// The id is sent as text and also kept, because `AnalyticsSceneChangePerformance` sends it again
// as "sceneChangeId".
AnalyticsSceneChangeStart::AnalyticsSceneChangeStart(const core::Guid& transitionId, const std::string& leaving,
                                                     const std::string& entering)
    : ClientAnalyticsMessage("sceneChangeStart", Value::Map{{"sceneTransitionInstanceId", transitionId.ToString()},
                                                            {"leavingSceneName", leaving},
                                                            {"enteringSceneName", entering},
                                                            {"platform", ui::PlatformUtil::CurrentPlatformAsString()}}),
      sceneTransitionInstanceId(transitionId),
      Timestamp(Time::UtcMilliseconds()) {}

// A metric without samples is not held back: its low, high and average frame rates all go out as
// -1.
AnalyticsPerformance::AnalyticsPerformance(const AveragedPerformanceMetric& frameRate, std::string eventName)
    : ClientAnalyticsMessage(std::move(eventName), Value::Map{{"deviceGeneration", deviceGeneration()},
                                                              {"qualitySetting", Screen::QualityLevel()},
                                                              {"platform", ui::PlatformUtil::CurrentPlatformAsString()},
                                                              {"lowFrameRate", frameRate.Min},
                                                              {"highFrameRate", frameRate.Max},
                                                              {"averageFrameRate", frameRate.RoundedAverage()},
                                                              {"screenWidth", Screen::Width()},
                                                              {"screenHeight", Screen::Height()},
                                                              {"screenDpi", screenDpi()},
                                                              {"screenDiagonalInches", screenDiagonal()}}) {}

// `start` is read only during this call and no pointer to it is kept, so it may be destroyed
// afterwards.
AnalyticsSceneChangePerformance::AnalyticsSceneChangePerformance(const AveragedPerformanceMetric& frameRate,
                                                                 const std::string& leaving,
                                                                 const std::string& entering, const SceneMemory& memory,
                                                                 const AnalyticsSceneChangeStart* start)
    : AnalyticsPerformance(frameRate, "sceneChangePerformance") {
    data->Add("LeavingScene", leaving);
    data->Add("EnteringScene", entering);
    // The readings are expected in megabytes already and are passed on unconverted.
    data->Add("PreLoadMemory", memory.preLoad);
    data->Add("PreUnloadMemory", memory.preUnload);
    data->Add("PostUnloadMemory", memory.postUnload);
    data->Add("PostLoadMemory", memory.postLoad);
    // Without a start event the next two fields are left out, not sent as zero.
    if (!start) return;
    data->Add("sceneChangeId", start->sceneTransitionInstanceId.ToString());
    // Milliseconds between the construction of the two events: a start at 3,200 and a report at
    // 5,000 give 1,800.
    data->Add("sceneChangeTime", Time::UtcMilliseconds() - start->Timestamp);
}

// Unlike the memory warning, this event converts nothing, so `lowMemory` and `highMemory` have to
// be given in megabytes.
AnalyticsPeriodicPerformance::AnalyticsPeriodicPerformance(const AveragedPerformanceMetric& frameRate,
                                                           const std::string& currentScene, float lowMemory,
                                                           float highMemory, float timeScale)
    : AnalyticsPerformance(frameRate, "periodicPerformance") {
    data->Add("currentScene", currentScene);
    data->Add("lowMemory", lowMemory);
    data->Add("highMemory", highMemory);
    data->Add("timeScale", timeScale);
}

}  // namespace kvr::app
