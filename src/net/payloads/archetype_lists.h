/*
 * Declares the archetype list requests, which differ in how many checksums they carry, and a
 * message for matching checksums.
 */
#pragma once

#include <optional>
#include <string>

#include "net/json/network_message_event.h"

namespace kvr::net {

struct GetProtobufAllArchetypesList : NetworkMessageEvent {
    static void Describe(engine::Type<GetProtobufAllArchetypesList>& type);

    // An absent checksum stays distinct from an empty string.
    std::optional<std::string> Checksum;
};

struct GetProtobufArchetypesList : NetworkMessageEvent {
    static void Describe(engine::Type<GetProtobufArchetypesList>& type);

    std::optional<std::string> key;
    std::optional<std::string> checksum;
};

struct GetProtobufArchetypesLists : NetworkMessageEvent {
    static void Describe(engine::Type<GetProtobufArchetypesLists>& type);

    std::optional<engine::OrderedMap<std::string, std::string>> keyedChecksums;
};

// Has no fields of its own: its type is all that it adds to the base message.
struct AllArchetypesChecksumMatch : NetworkMessageEvent {};

}  // namespace kvr::net
