#include "playmat/timers/register_types.h"

#include "engine/types/type_registry.h"
#include "playmat/timers/async_match_turn_observer.h"
#include "playmat/timers/turn_timers.h"

namespace kvr::playmat {

void RegisterTimerTypes() {
    engine::Types::Register<AnimateTimer, OnDemandAnimateTimer, TimerDemandDialogObserver, PlayerTimerController,
                            AnimateBool, AsyncMatchTurnObserver>();
}

}  // namespace kvr::playmat
