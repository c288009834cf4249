/*
 * Adds the message queue and the listener that fills it to the type registry.
 */
#include "match/pipeline/register_types.h"

#include "engine/types/type_registry.h"
#include "match/pipeline/game_message_listener.h"

namespace kvr::match {

void RegisterPipelineTypes() {
    engine::Types::Register<GameMessageQueue, GameMessageListener>();
}

}  // namespace kvr::match
