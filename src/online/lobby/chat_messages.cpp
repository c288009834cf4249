#include "online/lobby/chat_messages.h"

#include "core/text/format.h"
#include "core/time/short_date.h"
#include "engine/device/application.h"

namespace kvr::online {

using engine::Type;
using net::NetworkMessageEvent;

namespace {

template <class Line>
void describeLine(Type<Line>& type) {
    type.Field("timestamp", &Line::timestamp)
        .Field("accountID", &Line::accountID)
        .Field("screenName", &Line::screenName)
        .Field("metadata", &Line::metadata)
        .Field("message", &Line::message);
}

}  // namespace

std::string ChatLineText(std::int64_t timestamp, const std::string& screenName, const std::string& message) {
    const auto time = core::ToLocalDateTimeString(timestamp, engine::Application::LocaleName());
    return core::Format("[{0}] {1} : {2}", time.value_or(""), screenName, message);
}

void ChatMessage::Describe(Type<ChatMessage>& type) {
    describeLine(type);
}

void GameChatMessage::Describe(Type<GameChatMessage>& type) {
    describeLine(type);
}

std::string GameChatMessage::ToString() const {
    return ChatLineText(timestamp, screenName.value_or(""), message.value_or(""));
}

void GetLobbyChat::Describe(Type<GetLobbyChat>& type) {
    type.Base<NetworkMessageEvent>();
}

void AddLobbyChat::Describe(Type<AddLobbyChat>& type) {
    type.Field("message", &AddLobbyChat::message);
}

void LobbyChatMessages::Describe(Type<LobbyChatMessages>& type) {
    type.Base<NetworkMessageEvent>().Field("messages", &LobbyChatMessages::messages);
}

void LobbyChatMessageAdded::Describe(Type<LobbyChatMessageAdded>& type) {
    type.Base<NetworkMessageEvent>().Field("message", &LobbyChatMessageAdded::message);
}

void GetGameChat::Describe(Type<GetGameChat>& type) {
    type.Base<NetworkMessageEvent>();
}

void AddGameChat::Describe(Type<AddGameChat>& type) {
    type.Base<NetworkMessageEvent>().Field("message", &AddGameChat::message);
}

void GameChatMessages::Describe(Type<GameChatMessages>& type) {
    type.Base<NetworkMessageEvent>().Field("messages", &GameChatMessages::messages);
}

void GameChatAdded::Describe(Type<GameChatAdded>& type) {
    type.Base<NetworkMessageEvent>().Field("message", &GameChatAdded::message);
}

}  // namespace kvr::online
