#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/ids/id_kinds.h"
#include "core/models/versioned_model.h"
#include "data/containers/versioned_list.h"
#include "engine/scene/component.h"
#include "net/account/account_provider.h"
#include "net/records/player_records.h"
#include "net/websocket/kvr_web_socket.h"

namespace kvr::online {

struct LobbyChatMessages;
struct LobbyChatMessageAdded;

/// One chat line as the client keeps it.
struct ClientChatMessage {
    /// "[date and time] screen name : message".
    std::string ToString() const;
    bool operator==(const ClientChatMessage&) const = default;

    /// Unix milliseconds; -1 for a line that the client is sending.
    std::int64_t Timestamp = -1;
    std::optional<core::AccountID> AccountID;
    std::string ScreenName;
    std::optional<net::TextMap> Metadata;
    std::string Message;
};

/// The lines of one chat channel and the time of the newest. A subclass connects it to its channel, whose line
/// records pass through here as they are.
class ChatProvider : public engine::Component, public virtual core::IVersionedModel {
public:
    /// One more for every line that arrives.
    std::uint64_t Version() override { return version; }
    /// The provider has a channel, and asked it for the history.
    bool Initialized() const { return initialized; }

    /// Empties the lines and asks the channel for its history.
    void Init();
    void GetChatMessages() { getInitialChatMessages(); }
    /// Sends a line as the signed-in player. It shows once the channel announces it.
    void AddChatMessage(const std::string& text);
    /// A line record of the channel, announced or from the history.
    void HandleChatMessage(const std::any& line);
    virtual void StoreMostRecentTimestamp() {}

    data::VersionedList<ClientChatMessage> Messages;
    std::int64_t MostRecentTimestamp = -1;

protected:
    virtual void getInitialChatMessages() = 0;
    /// None for a record that is not the channel's.
    virtual std::optional<ClientChatMessage> convertToClientChatMessage(const std::any& line) = 0;
    virtual std::any convertToOutgoingChatMessage(const ClientChatMessage& message) = 0;
    virtual void addChatMessage(const std::any& line) = 0;
    /// -1 for a record that is not the channel's.
    virtual std::int64_t getTimestamp(const std::any& line) = 0;

    /// The client's line of a channel's record, whose members every channel names alike; none for another record.
    template <class Line>
    static std::optional<ClientChatMessage> ClientLineOf(const std::any& line) {
        const auto* chat = std::any_cast<Line>(&line);
        if (!chat) return std::nullopt;
        return ClientChatMessage{.Timestamp = chat->timestamp,
                                 .AccountID = chat->accountID,
                                 .ScreenName = chat->screenName.value_or(""),
                                 .Metadata = chat->metadata,
                                 .Message = chat->message.value_or("")};
    }
    /// The channel's record of a line that the client sends.
    template <class Line>
    static Line OutgoingLineOf(const ClientChatMessage& message) {
        return Line{.timestamp = message.Timestamp,
                    .accountID = message.AccountID,
                    .screenName = message.ScreenName,
                    .metadata = message.Metadata,
                    .message = message.Message};
    }

    engine::Ref<net::AccountProvider> accountProvider;

private:
    std::uint64_t version = 1;
    bool initialized = false;
};

/// The chat of the lobby, on the lobby session's socket, which it does not own.
class LobbyChatProvider : public ChatProvider {
public:
    void Init(std::shared_ptr<net::KVRWebSocket> lobbySocket);
    using ChatProvider::Init;
    void StoreMostRecentTimestamp() override;

    void OnLobbyChatMessages(const LobbyChatMessages& message);
    void OnLobbyChatMessageAdded(const LobbyChatMessageAdded& message);

    void OnCreate() override;
    /// Takes the socket of a lobby session that is open already: a scene that loads while the session stays open,
    /// as the menus do after a match, sees no open of its own.
    void OnStart() override;
    void OnDisable() override { socket.reset(); }

protected:
    void getInitialChatMessages() override;
    std::optional<ClientChatMessage> convertToClientChatMessage(const std::any& line) override;
    std::any convertToOutgoingChatMessage(const ClientChatMessage& message) override;
    void addChatMessage(const std::any& line) override;
    std::int64_t getTimestamp(const std::any& line) override;

private:
    /// Null unless a live socket is there and connected.
    std::shared_ptr<net::KVRWebSocket> connectedSocket() const;

    std::weak_ptr<net::KVRWebSocket> socket;
};

}  // namespace kvr::online
