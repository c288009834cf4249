/*
 * Registers the message under a fixed type name, with its text stored as "msg" rather than
 * `Message`.
 */
#include "app/cheats/ai_detail_logging_message.h"

namespace kvr::app {

using namespace engine;

void AIDetailLoggingMessage::Describe(Type<AIDetailLoggingMessage>& type) {
    type.Base<net::EffectMessage>()
        .Named("kvr.core.logging.messages.AIDetailLoggingMessage")
        .Field("msg", &AIDetailLoggingMessage::Message);
}

}  // namespace kvr::app
