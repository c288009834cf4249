#include "playmat/timers/register_types.h"

#include "engine/types/type_registry.h"
#include "playmat/timers/turn_timers.h"

namespace kvr::playmat {

void RegisterTimerTypes() {
    engine::Types::Register<AnimateTimer, OnDemandAnimateTimer, TimerDemandDialogObserver, PlayerTimerController,
                            AnimateBool>();
}

}  // namespace kvr::playmat
