#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "net/json/network_message_event.h"
#include "net/records/player_records.h"

namespace kvr::online {

/// A line of the lobby's chat as it travels.
struct ChatMessage {
    static void Describe(engine::Type<ChatMessage>& type);

    /// Unix milliseconds; -1 on a line that the client sends.
    std::int64_t timestamp = -1;
    std::optional<core::AccountID> accountID;
    std::optional<std::string> screenName;
    /// Absent on a line that the client sends.
    std::optional<net::TextMap> metadata;
    std::optional<std::string> message;
};

/// A line of a match's chat as it travels.
struct GameChatMessage {
    static void Describe(engine::Type<GameChatMessage>& type);

    /// "[date and time] screen name : message".
    std::string ToString() const;

    std::int64_t timestamp = -1;
    std::optional<core::AccountID> accountID;
    std::optional<std::string> screenName;
    std::optional<net::TextMap> metadata;
    std::optional<std::string> message;
};

/// "[{0}] {1} : {2}" of a chat line, its time in the local zone; no time for one beyond the calendar.
std::string ChatLineText(std::int64_t timestamp, const std::string& screenName, const std::string& message);

struct GetLobbyChat : net::NetworkMessageEvent {
    static void Describe(engine::Type<GetLobbyChat>& type);
};

/// Travels as the bare object of its fields: the lobby expects no envelope around it.
struct AddLobbyChat {
    static void Describe(engine::Type<AddLobbyChat>& type);

    ChatMessage message;
};

struct LobbyChatMessages : net::NetworkMessageEvent {
    static void Describe(engine::Type<LobbyChatMessages>& type);

    std::vector<ChatMessage> messages;
};

struct LobbyChatMessageAdded : net::NetworkMessageEvent {
    static void Describe(engine::Type<LobbyChatMessageAdded>& type);

    std::optional<ChatMessage> message;
};

struct GetGameChat : net::NetworkMessageEvent {
    static void Describe(engine::Type<GetGameChat>& type);
};

struct AddGameChat : net::NetworkMessageEvent {
    static void Describe(engine::Type<AddGameChat>& type);

    std::optional<GameChatMessage> message;
};

struct GameChatMessages : net::NetworkMessageEvent {
    static void Describe(engine::Type<GameChatMessages>& type);

    std::vector<GameChatMessage> messages;
};

struct GameChatAdded : net::NetworkMessageEvent {
    static void Describe(engine::Type<GameChatAdded>& type);

    std::optional<GameChatMessage> message;
};

}  // namespace kvr::online
