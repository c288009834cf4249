#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/accounts/platform_token.h"
#include "engine/base/value.h"
#include "engine/types/type.h"

namespace kvr::online {

/// Whatever the platform socket's dispatcher hands to its handlers.
class TypedMessage {
public:
    static void Describe(engine::Type<TypedMessage>& type);
    virtual ~TypedMessage() = default;
};

using TypedMessagePtr = std::shared_ptr<TypedMessage>;

/// One frame of the platform socket: {"c": type, "v": body}.
class WebSocketMessage : public TypedMessage {
public:
    static void Describe(engine::Type<WebSocketMessage>& type);

    WebSocketMessage() = default;
    explicit WebSocketMessage(std::string type) : Type(std::move(type)) {}

    std::string Type;
    engine::Value::Map Body;
};

/// A frame that the client sends. Each type name has a class of its own, which fills the body.
class OutgoingWebSocketMessage : public WebSocketMessage {
public:
    static void Describe(engine::Type<OutgoingWebSocketMessage>& type);

    using WebSocketMessage::WebSocketMessage;
    /// Never on the wire.
    virtual bool RequiresAuthentication() const { return true; }
};

using OutgoingMessagePtr = std::shared_ptr<OutgoingWebSocketMessage>;

/// Queued by the socket itself when it opens; never sent or received.
class SocketConnected : public TypedMessage {
public:
    static void Describe(engine::Type<SocketConnected>& type);
};

/// Queued by the socket itself when it closes. `Clean` is a normal closure, or one that the client asked for.
class SocketDisconnected : public TypedMessage {
public:
    static void Describe(engine::Type<SocketDisconnected>& type);

    SocketDisconnected() = default;
    explicit SocketDisconnected(bool clean) : Clean(clean) {}

    bool Clean = false;
};

// What the client sends.

class Authenticate final : public OutgoingWebSocketMessage {
public:
    Authenticate(const std::string& client, const core::PlatformToken& token);
    bool RequiresAuthentication() const override { return false; }
};

/// The platform's answer to this carries the time back, in "Pong".
class Ping final : public OutgoingWebSocketMessage {
public:
    Ping();
    bool RequiresAuthentication() const override { return false; }
};

class GetProfile final : public OutgoingWebSocketMessage {
public:
    GetProfile() : OutgoingWebSocketMessage("GetProfile") {}
};

class GetRoster final : public OutgoingWebSocketMessage {
public:
    GetRoster() : OutgoingWebSocketMessage("GetRoster") {}
};

class GetInvitations final : public OutgoingWebSocketMessage {
public:
    GetInvitations() : OutgoingWebSocketMessage("GetInvitations") {}
};

class GetBlockedAccounts final : public OutgoingWebSocketMessage {
public:
    GetBlockedAccounts() : OutgoingWebSocketMessage("GetBlockedAccounts") {}
};

/// A request whose body holds text members only.
class TextRequest : public OutgoingWebSocketMessage {
public:
    TextRequest(std::string type, std::initializer_list<std::pair<const char*, std::string>> members);
};

class CreateInvitation final : public TextRequest {
public:
    explicit CreateInvitation(std::string username) : TextRequest("CreateInvitation", {{"username", username}}) {}
};

class CreateInvitationByAccountID final : public TextRequest {
public:
    explicit CreateInvitationByAccountID(std::string accountID)
        : TextRequest("CreateInvitationByAccountID", {{"acctID", accountID}}) {}
};

class AcceptInvitation final : public TextRequest {
public:
    explicit AcceptInvitation(std::string accountID) : TextRequest("AcceptInvitation", {{"accountId", accountID}}) {}
};

class DeclineInvitation final : public TextRequest {
public:
    explicit DeclineInvitation(std::string accountID) : TextRequest("DeclineInvitation", {{"accountId", accountID}}) {}
};

class RemoveInvitation final : public TextRequest {
public:
    RemoveInvitation(std::string username, std::string accountID)
        : TextRequest("RemoveInvitation", {{"username", username}, {"account_id", accountID}}) {}
};

class RemoveRelationship final : public TextRequest {
public:
    explicit RemoveRelationship(std::string accountID)
        : TextRequest("RemoveRelationship", {{"accountId", accountID}}) {}
};

class Block final : public TextRequest {
public:
    explicit Block(std::string username) : TextRequest("Block", {{"username", username}}) {}
};

class RemoveBlocked final : public TextRequest {
public:
    explicit RemoveBlocked(std::string accountID) : TextRequest("RemoveBlocked", {{"accountId", accountID}}) {}
};

class SetStatus final : public TextRequest {
public:
    explicit SetStatus(std::string status) : TextRequest("SetStatus", {{"status", status}}) {}
};

class Chat final : public TextRequest {
public:
    Chat(std::string to, std::string message) : TextRequest("Chat", {{"to", to}, {"msg", message}}) {}
};

// What the platform sends. A class's simple name is its type name on the wire; an absent text stays absent, and an
// absent number or flag reads as zero.

struct UserStatus {
    static void Describe(engine::Type<UserStatus>& type);

    std::optional<std::string> Client;
    std::optional<std::string> Status;
};

class Authenticated final : public TypedMessage {
public:
    static void Describe(engine::Type<Authenticated>& type);

    std::optional<std::string> AccountID;
    std::optional<std::string> Username;
};

/// A friend. Platform user names are the screen name, "+" and a screen-name id of four characters.
class RosterEntry final : public TypedMessage, public core::IUserEntry {
public:
    static void Describe(engine::Type<RosterEntry>& type);

    std::string GetAccountID() const override { return AccountID.value_or(""); }
    std::string GetUsername() const override { return Username.value_or(""); }
    /// The user name without its last five characters.
    std::string GetScreenName() const override;
    bool Online() const override { return online; }

    /// Takes the other entry's user name, online flag, statuses and creation time.
    void Update(const RosterEntry& other);
    /// Online entries first, then by user name.
    static bool Before(const RosterEntry& a, const RosterEntry& b);
    std::string ToString() const;

    std::optional<std::string> AccountID;
    std::optional<std::string> Username;
    std::int64_t Created = 0;
    bool online = false;
    std::optional<std::vector<UserStatus>> Status;
    bool PlaysThisGame = false;
};

using RosterEntryPtr = std::shared_ptr<RosterEntry>;

class Roster final : public TypedMessage {
public:
    static void Describe(engine::Type<Roster>& type);

    std::optional<std::vector<RosterEntryPtr>> Friends;
};

class RosterRemoval final : public TypedMessage {
public:
    static void Describe(engine::Type<RosterRemoval>& type);

    std::optional<std::string> AccountID;
};

/// A friend invitation, as the one who sent it: its account is `From`, and it is never online.
class InvitationEntry final : public TypedMessage, public core::IUserEntry {
public:
    static void Describe(engine::Type<InvitationEntry>& type);

    std::string GetAccountID() const override { return From.value_or(""); }
    std::string GetUsername() const override { return FromUsername.value_or(""); }
    std::string GetScreenName() const override;
    bool Online() const override { return false; }

    /// By the sender's user name.
    static bool Before(const InvitationEntry& a, const InvitationEntry& b);

    std::optional<std::string> From;
    std::optional<std::string> FromUsername;
    std::optional<std::string> To;
    std::optional<std::string> ToUsername;
    std::int64_t Created = 0;
};

using InvitationEntryPtr = std::shared_ptr<InvitationEntry>;

class Invitations final : public TypedMessage {
public:
    static void Describe(engine::Type<Invitations>& type);

    std::optional<std::vector<InvitationEntryPtr>> ReceivedInvites;
    std::optional<std::vector<InvitationEntryPtr>> SentInvites;
};

class InvitationRemoval final : public TypedMessage {
public:
    static void Describe(engine::Type<InvitationRemoval>& type);

    std::optional<std::string> To;
    std::optional<std::string> From;
};

class BlockedAccountEntry final : public TypedMessage {
public:
    static void Describe(engine::Type<BlockedAccountEntry>& type);

    /// By user name.
    static bool Before(const BlockedAccountEntry& a, const BlockedAccountEntry& b);

    std::optional<std::string> AccountID;
    std::optional<std::string> Username;
    std::int64_t Created = 0;
};

using BlockedAccountEntryPtr = std::shared_ptr<BlockedAccountEntry>;

class BlockedAccounts final : public TypedMessage {
public:
    static void Describe(engine::Type<BlockedAccounts>& type);

    std::optional<std::vector<BlockedAccountEntryPtr>> Blocked;
};

class BlockedRemoval final : public TypedMessage {
public:
    static void Describe(engine::Type<BlockedRemoval>& type);

    std::optional<std::string> AccountID;
};

/// The player's friends, invitations and blocks, as the platform sends them after each authentication.
class Profile final : public TypedMessage {
public:
    static void Describe(engine::Type<Profile>& type);

    /// The signed-in player: the current token, or null.
    static std::shared_ptr<const core::PlatformToken> Self();

    std::optional<std::vector<RosterEntryPtr>> Friends;
    std::shared_ptr<online::Invitations> Invitations;
    std::optional<std::vector<BlockedAccountEntryPtr>> BlockedUsers;
    std::int32_t MaxRosterLimit = 0;
};

class ChatReceived final : public TypedMessage {
public:
    static void Describe(engine::Type<ChatReceived>& type);

    std::optional<std::string> From;
    std::optional<std::string> FromUsername;
    std::optional<std::string> To;
    std::optional<std::string> ToUsername;
    std::optional<std::string> Message;
    std::int64_t Timestamp = 0;
};

class AccountNotFound final : public TypedMessage {
public:
    static void Describe(engine::Type<AccountNotFound>& type);

    std::optional<std::string> Username;
};

class AccountOffline final : public TypedMessage {
public:
    static void Describe(engine::Type<AccountOffline>& type);

    std::optional<std::string> AccountID;
};

class Pong final : public TypedMessage {
public:
    static void Describe(engine::Type<Pong>& type);

    std::int64_t Time = 0;
};

class ServerError final : public TypedMessage {
public:
    static void Describe(engine::Type<ServerError>& type);

    std::optional<std::string> Message;
};

/// The incoming classes by their type names on the wire.
namespace PlatformMessageTypes {

/// Null for a name that no incoming class has.
const engine::TypeInfo* GetType(std::string_view name);

}  // namespace PlatformMessageTypes

/// The other person of a chat message; account ids alone decide which one that is.
namespace PlatformExtensions {

std::string GetOtherUserID(const ChatReceived& message);
std::string GetOtherUsername(const ChatReceived& message);

}  // namespace PlatformExtensions
}  // namespace kvr::online
