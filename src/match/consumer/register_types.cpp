/*
 * Hands the consumer's types to the engine's type registry in one call, the queue base class ahead
 * of the queue.
 */
#include "match/consumer/register_types.h"

#include "engine/types/type_registry.h"
#include "match/consumer/game_message_queue.h"
#include "match/consumer/match_command_queue.h"
#include "match/consumer/match_message_consumer.h"

namespace kvr::match {

void RegisterConsumerTypes() {
    engine::Types::Register<GameMessageQueueBase, SimpleGameMessageQueue, MatchCommandQueue, WuxMatchMessageConsumer>();
}

}  // namespace kvr::match
