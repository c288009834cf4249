/*
 * Describes the message base as a `KVREvent` that is marked as a JSON message.
 */
#include "net/json/network_message_event.h"

#include "net/json/message_marks.h"

namespace kvr::net {

void NetworkMessageEvent::Describe(engine::Type<NetworkMessageEvent>& type) {
    type.Base<KVREvent>().Mark(KvrJsonMessageAttribute{});
}

}  // namespace kvr::net
