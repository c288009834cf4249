/*
 * Casts at run time, so a null or non-event message gets null without reaching `Create`.
 */
#include "net/session/session.h"

namespace kvr::net {

commands::CommandPtr IMessageToCommandFactory::CreateForGameMessage(const std::shared_ptr<IGameMessage>& message) {
    const auto event = std::dynamic_pointer_cast<core::KVREvent>(message);
    return event ? Create(event) : nullptr;
}

}  // namespace kvr::net
