/*
 * Feeds the input manager's presses to two independent sets of processors, one for the mouse and
 * one for touch. Starting subscribes both sets, each frame advances their timing, and destruction
 * unsubscribes them. The dispatcher is also their configuration, turning its slops from inches
 * into pixels on request.
 */
#include "input/clicks/click_dispatcher.h"

#include "core/platform/screen_resolution.h"
#include "core/services/finder.h"
#include "engine/time/time.h"
#include "input/clicks/click_processors.h"

namespace kvr::input {

using namespace engine;

namespace {

// The factory captures the configuration by reference, so the configuration must outlive the
// processors made with it. Here they are held by the dispatcher that is their configuration.
template <class Processor>
PressProcessors processorsFor(const IClickConfig& config) {
    return PressProcessors(
        [&config](const Ref<Transform>& pressed) { return std::make_unique<Processor>(pressed, config); });
}

}  // namespace

void ClickDispatcher::Describe(Type<ClickDispatcher>& type) {
    type.Base<Component>()
        .Field("clickSlopInches", &ClickDispatcher::clickSlopInches)
        .Field("clickTimeout", &ClickDispatcher::clickTimeout)
        .Field("clickConsecutiveSlopInches", &ClickDispatcher::clickConsecutiveSlopInches)
        .Field("clickConsecutiveTimeout", &ClickDispatcher::clickConsecutiveTimeout)
        .Field("longPressSlopInches", &ClickDispatcher::longPressSlopInches)
        .Field("longPressTimeout", &ClickDispatcher::longPressTimeout);
}

Ref<ClickDispatcher> ClickDispatcher::Find() {
    return core::Finder::FindOrThrow<ClickDispatcher>();
}

ClickDispatcher::ClickDispatcher()
    : processors{processorsFor<MouseClickProcessor>(*this), processorsFor<SingleTouchClickProcessor>(*this)} {}

float ClickDispatcher::ClickSlop() const {
    // The resolution is read at each call: 0.3 inches are 48 pixels at 160 DPI, and 96 at 320.
    return clickSlopInches * core::ScreenResolution::DPI();
}

float ClickDispatcher::ClickConsecutiveSlop() const {
    return clickConsecutiveSlopInches * core::ScreenResolution::DPI();
}

float ClickDispatcher::LongPressSlop() const {
    return longPressSlopInches * core::ScreenResolution::DPI();
}

void ClickDispatcher::OnStart() {
    for (PressProcessors& each : processors) each.ListenTo(InputManager::Find());
}

void ClickDispatcher::OnFrame() {
    // The recognisers compare this time with the unscaled times of the press samples, so it must
    // come from the same clock.
    for (PressProcessors& each : processors) each.Update(Time::Unscaled());
}

void ClickDispatcher::OnDestroy() {
    for (PressProcessors& each : processors) each.StopListening();
}

}  // namespace kvr::input
