#pragma once

#include <vector>

#include "playmat/timers/turn_timers.h"

namespace kvr::testing {

/// An edition's timer display: each timer runs on the first idle turn ring and on every on-demand ring offered to it.
class TestTimerDisplay : public engine::Component, public playmat::ITimerInterface {
public:
    static void Describe(engine::Type<TestTimerDisplay>& type);

    bool RegisterTimer(engine::Ref<playmat::AnimateTimer> timer) override;
    engine::Routine DisplayTimer(std::optional<core::TimerID> timerID, std::optional<core::AccountID> accountID,
                                 int waitSeconds, std::int64_t startMilliseconds) override;
    void HideTimer(const std::optional<core::TimerID>& timerID,
                   const std::optional<core::AccountID>& accountID) override;

    std::vector<engine::Ref<playmat::AnimateTimer>> rings;
    std::vector<engine::Ref<playmat::AnimateTimer>> onDemand;
};

}  // namespace kvr::testing
