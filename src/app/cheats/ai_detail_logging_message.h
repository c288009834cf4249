#pragma once

#include <string>

#include "net/records/game_message.h"

namespace kvr::app {

/// An effect that carries what a computer player was thinking.
struct AIDetailLoggingMessage : net::EffectMessage {
    static void Describe(engine::Type<AIDetailLoggingMessage>& type);

    std::string Message;
};

}  // namespace kvr::app
