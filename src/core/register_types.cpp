#include "core/register_types.h"

#include "core/animation/toggle_parameter_behaviour.h"
#include "core/animation/triggered_events.h"
#include "core/events/event_dispatcher.h"
#include "core/ids/id_kinds.h"
#include "core/localization/localizable_text.h"
#include "core/logging/log_auto_open.h"
#include "core/scene/persist_on_load.h"
#include "core/services/game_managers.h"
#include "engine/types/type_registry.h"

namespace kvr::core {

void RegisterTypes() {
    engine::Types::Register<GameManagers, EventDispatcher, LogDispatcher, LogAutoOpen, PersistOnLoad, LocalizableText,
                            LocalizableTextVariables>();
    engine::Types::Register<ToggleParameterBehaviour, TriggeredEvents>();
    RegisterIdKinds();
}

}  // namespace kvr::core
