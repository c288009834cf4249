#include "online/lobby/chat_provider.h"

#include <charconv>

#include "app/preferences/prefs.h"
#include "core/services/finder.h"
#include "engine/base/log.h"
#include "online/lobby/chat_messages.h"
#include "online/lobby/lobby_session_provider.h"

namespace kvr::online {

std::string ClientChatMessage::ToString() const {
    return ChatLineText(Timestamp, ScreenName, Message);
}

void ChatProvider::Init() {
    accountProvider = core::Finder::TryFind<net::AccountProvider>();
    Messages.Clear();
    getInitialChatMessages();
    initialized = true;
}

void ChatProvider::AddChatMessage(const std::string& text) {
    auto& prefs = app::Prefs::Get();
    ClientChatMessage line{
        .Timestamp = -1,
        .AccountID = accountProvider ? accountProvider->SignedInAccountID() : std::nullopt,
        .ScreenName =
            prefs.RememberedScreenname.Get().value_or("") + "+" + prefs.RememberedScreennameID.Get().value_or(""),
        .Message = text,
    };
    addChatMessage(convertToOutgoingChatMessage(line));
}

void ChatProvider::HandleChatMessage(const std::any& line) {
    if (!initialized) engine::Log::Error("Attempting to add chat message before being initialized");
    if (auto converted = convertToClientChatMessage(line)) Messages.Add(std::move(*converted));
    MostRecentTimestamp = std::max(MostRecentTimestamp, getTimestamp(line));
    ++version;
}

void LobbyChatProvider::Init(std::shared_ptr<net::KVRWebSocket> lobbySocket) {
    socket = lobbySocket;
    Init();
}

void LobbyChatProvider::OnCreate() {
    const std::string stored = app::Prefs::Get().RecentLobbyChatTimestamp.Get().value_or("");
    std::int64_t parsed = 0;
    const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), parsed);
    MostRecentTimestamp = error == std::errc() && end == stored.data() + stored.size() ? parsed : -1;
}

void LobbyChatProvider::OnStart() {
    if (const auto lobby = core::Finder::TryFind<LobbySessionProvider>()) lobby->BindChat();
}

void LobbyChatProvider::StoreMostRecentTimestamp() {
    app::Prefs::Get().RecentLobbyChatTimestamp.Set(std::to_string(MostRecentTimestamp));
}

void LobbyChatProvider::OnLobbyChatMessages(const LobbyChatMessages& message) {
    for (const ChatMessage& line : message.messages) HandleChatMessage(line);
}

void LobbyChatProvider::OnLobbyChatMessageAdded(const LobbyChatMessageAdded& message) {
    if (message.message) HandleChatMessage(*message.message);
}

void LobbyChatProvider::getInitialChatMessages() {
    if (const auto connected = connectedSocket()) connected->Write(std::make_shared<GetLobbyChat>());
}

std::optional<ClientChatMessage> LobbyChatProvider::convertToClientChatMessage(const std::any& line) {
    return ClientLineOf<ChatMessage>(line);
}

std::any LobbyChatProvider::convertToOutgoingChatMessage(const ClientChatMessage& message) {
    return OutgoingLineOf<ChatMessage>(message);
}

void LobbyChatProvider::addChatMessage(const std::any& line) {
    const auto* chat = std::any_cast<ChatMessage>(&line);
    const auto connected = connectedSocket();
    if (!chat || !connected) return;
    connected->Write(std::make_shared<AddLobbyChat>(AddLobbyChat{.message = *chat}));
}

std::int64_t LobbyChatProvider::getTimestamp(const std::any& line) {
    const auto* chat = std::any_cast<ChatMessage>(&line);
    return chat ? chat->timestamp : -1;
}

std::shared_ptr<net::KVRWebSocket> LobbyChatProvider::connectedSocket() const {
    auto live = socket.lock();
    // A disposed socket refuses writes; the session provider disposes it on the main thread, as this runs.
    return live && !live->Disposed() && live->IsConnected() ? live : nullptr;
}

}  // namespace kvr::online
