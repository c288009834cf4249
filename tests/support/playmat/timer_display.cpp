/*
 * Runs match timers on the rings of a test scene. Starting a timer occupies one turn ring and all
 * on-demand rings; hiding it passes its ID to every ring, as no record is kept of which one took
 * it.
 */
#include "support/playmat/timer_display.h"

namespace kvr::testing {

using namespace engine;

void TestTimerDisplay::Describe(Type<TestTimerDisplay>& type) {
    type.Base<Component>().Field("rings", &TestTimerDisplay::rings);
}

bool TestTimerDisplay::RegisterTimer(Ref<playmat::AnimateTimer> timer) {
    onDemand.push_back(std::move(timer));
    return true;
}

Routine TestTimerDisplay::DisplayTimer(std::optional<core::TimerID> timerID, std::optional<core::AccountID> /*account*/,
                                       int waitSeconds, std::int64_t startMilliseconds) {
    // The first ring is the fallback when none is idle. With wait times of 30, 0 and 0 the second
    // ring is taken; with 30, 20 and 10 the first is started anew.
    Ref<playmat::AnimateTimer> ring = rings.empty() ? nullptr : rings.front();
    for (const Ref<playmat::AnimateTimer>& each : rings) {
        if (each->WaitTime == 0) {
            ring = each;
            break;
        }
    }
    const auto wait = static_cast<float>(waitSeconds);
    if (ring) ring->StartTimer(timerID, wait, startMilliseconds);
    for (const Ref<playmat::AnimateTimer>& each : onDemand) {
        if (each) each->StartTimer(timerID, wait, startMilliseconds);
    }
    // Ends as soon as the rings have started and does not wait for the time to run out.
    co_return;
}

void TestTimerDisplay::HideTimer(const std::optional<core::TimerID>& timerID,
                                 const std::optional<core::AccountID>& /*account*/) {
    for (const Ref<playmat::AnimateTimer>& each : rings) each->EndTimer(timerID);
    for (const Ref<playmat::AnimateTimer>& each : onDemand) {
        if (each) each->EndTimer(timerID);
    }
}

}  // namespace kvr::testing
