#pragma once

namespace kvr::match {

/// The game message queue, the match command queue and the message consumer.
void RegisterConsumerTypes();

}  // namespace kvr::match
