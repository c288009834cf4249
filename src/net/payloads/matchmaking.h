/*
 * Declares the messages for a queue that was entered and a match that was found.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "net/json/network_message_event.h"

namespace kvr::net {

struct MatchFound : NetworkMessageEvent {
    static void Describe(engine::Type<MatchFound>& type);

    std::optional<core::GameID> GameID;
    /// A seat that nobody has taken yet is empty.
    std::vector<std::optional<core::AccountID>> Players;
    // Names and values are both text, so a reader has to convert any number or flag itself.
    engine::OrderedMap<std::string, std::string> GameOptions;
};

struct MatchQueueEntered : NetworkMessageEvent {
    static void Describe(engine::Type<MatchQueueEntered>& type);

    int EstimatedWaitTime = 0;
};

}  // namespace kvr::net
