#include "net/timers/register_types.h"

#include "engine/types/type_registry.h"
#include "net/timers/timers.h"

namespace kvr::net {

void RegisterTimerTypes() {
    engine::Types::Register<Timers, CreateTimer, ResetTimer, DeleteTimer, AddDuration, SetRate, ChangeTimerEvent,
                            TimerStopped>();
}

}  // namespace kvr::net
