#include "online/platform/platform_messages.h"

#include <fmt/core.h>

#include <array>

#include "core/text/strings.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/base/ordered_map.h"
#include "engine/time/time.h"
#include "net/json/json.h"
#include "online/platform/platform_util.h"

namespace kvr::online {

using engine::Type;

void TypedMessage::Describe(Type<TypedMessage>& type) {
    type.Named("kvr.core.platform.websocket.TypedMessage");
}

void WebSocketMessage::Describe(engine::Type<WebSocketMessage>& type) {
    type.Base<TypedMessage>()
        .Named("kvr.core.platform.websocket.WebSocketMessage")
        .Field("c", &WebSocketMessage::Type)
        .Field("v", &WebSocketMessage::Body);
}

void OutgoingWebSocketMessage::Describe(engine::Type<OutgoingWebSocketMessage>& type) {
    type.Base<WebSocketMessage>().Named("kvr.core.platform.websocket.OutgoingWebSocketMessage");
}

void SocketConnected::Describe(Type<SocketConnected>& type) {
    type.Base<TypedMessage>().Named("kvr.core.platform.websocket.SocketConnected");
}

void SocketDisconnected::Describe(Type<SocketDisconnected>& type) {
    type.Base<TypedMessage>().Named("kvr.core.platform.websocket.SocketDisconnected");
}

Authenticate::Authenticate(const std::string& client, const core::PlatformToken& token)
    : OutgoingWebSocketMessage("Authenticate") {
    Body.insert_or_assign("client", client);
    Body.insert_or_assign("token", engine::Value::FromJson(net::JSON::ToJSON(token)));
}

Ping::Ping() : OutgoingWebSocketMessage("Ping") {
    Body.insert_or_assign("time", PlatformUtil::GetUtcTime());
}

TextRequest::TextRequest(std::string type, std::initializer_list<std::pair<const char*, std::string>> members)
    : OutgoingWebSocketMessage(std::move(type)) {
    for (const auto& [key, value] : members) Body.insert_or_assign(key, value);
}

namespace {

constexpr const char* incoming = "kvr.core.platform.websocket.incoming.";

template <class T>
Type<T>& incomingNamed(Type<T>& type, const char* name) {
    return type.template Base<TypedMessage>().Named(std::string(incoming) + name);
}

const std::string& orEmpty(const std::optional<std::string>& text) {
    static const std::string empty;
    return text ? *text : empty;
}

}  // namespace

void UserStatus::Describe(Type<UserStatus>& type) {
    type.Named("kvr.core.platform.data.UserStatus")
        .Field("client", &UserStatus::Client)
        .Field("status", &UserStatus::Status);
}

void Authenticated::Describe(Type<Authenticated>& type) {
    incomingNamed(type, "Authenticated")
        .Field("accountID", &Authenticated::AccountID)
        .Field("username", &Authenticated::Username);
}

void RosterEntry::Describe(Type<RosterEntry>& type) {
    incomingNamed(type, "RosterEntry")
        .Field("accountId", &RosterEntry::AccountID)
        .Field("username", &RosterEntry::Username)
        .Field("created", &RosterEntry::Created)
        .Field("online", &RosterEntry::online)
        .Field("statuses", &RosterEntry::Status)
        .Field("clientActivity", &RosterEntry::PlaysThisGame);
}

std::string RosterEntry::GetScreenName() const {
    return PlatformUtil::WithoutFriendCode(orEmpty(Username));
}

void RosterEntry::Update(const RosterEntry& other) {
    Username = other.Username;
    online = other.online;
    Status = other.Status;
    Created = other.Created;
}

bool RosterEntry::Before(const RosterEntry& a, const RosterEntry& b) {
    if (a.online != b.online) return a.online;
    return core::Strings::Collate(orEmpty(a.Username), orEmpty(b.Username)) < 0;
}

std::string RosterEntry::ToString() const {
    std::vector<std::string> statuses;
    for (const UserStatus& status : Status.value_or(std::vector<UserStatus>())) {
        statuses.push_back(fmt::format("{}:{}", orEmpty(status.Client), orEmpty(status.Status)));
    }
    return fmt::format("[RosterEntry({}, online:{}, status:{}, playsThisGame:{})]", orEmpty(Username),
                       online ? "True" : "False", core::Strings::Join(statuses, ", "),
                       PlaysThisGame ? "True" : "False");
}

void Roster::Describe(Type<Roster>& type) {
    incomingNamed(type, "Roster").Field("entries", &Roster::Friends);
}

void RosterRemoval::Describe(Type<RosterRemoval>& type) {
    incomingNamed(type, "RosterRemoval").Field("accountId", &RosterRemoval::AccountID);
}

void InvitationEntry::Describe(Type<InvitationEntry>& type) {
    incomingNamed(type, "InvitationEntry")
        .Field("from", &InvitationEntry::From)
        .Field("fromUsername", &InvitationEntry::FromUsername)
        .Field("to", &InvitationEntry::To)
        .Field("toUsername", &InvitationEntry::ToUsername)
        .Field("created", &InvitationEntry::Created);
}

std::string InvitationEntry::GetScreenName() const {
    return PlatformUtil::WithoutFriendCode(orEmpty(FromUsername));
}

bool InvitationEntry::Before(const InvitationEntry& a, const InvitationEntry& b) {
    return core::Strings::Collate(orEmpty(a.FromUsername), orEmpty(b.FromUsername)) < 0;
}

void Invitations::Describe(Type<Invitations>& type) {
    incomingNamed(type, "Invitations")
        .Field("from", &Invitations::ReceivedInvites)
        .Field("to", &Invitations::SentInvites);
}

void InvitationRemoval::Describe(Type<InvitationRemoval>& type) {
    incomingNamed(type, "InvitationRemoval")
        .Field("to", &InvitationRemoval::To)
        .Field("from", &InvitationRemoval::From);
}

void BlockedAccountEntry::Describe(Type<BlockedAccountEntry>& type) {
    incomingNamed(type, "BlockedAccountEntry")
        .Field("accountId", &BlockedAccountEntry::AccountID)
        .Field("username", &BlockedAccountEntry::Username)
        .Field("created", &BlockedAccountEntry::Created);
}

bool BlockedAccountEntry::Before(const BlockedAccountEntry& a, const BlockedAccountEntry& b) {
    return core::Strings::Collate(orEmpty(a.Username), orEmpty(b.Username)) < 0;
}

void BlockedAccounts::Describe(Type<BlockedAccounts>& type) {
    incomingNamed(type, "BlockedAccounts").Field("blocks", &BlockedAccounts::Blocked);
}

void BlockedRemoval::Describe(Type<BlockedRemoval>& type) {
    incomingNamed(type, "BlockedRemoval").Field("blockId", &BlockedRemoval::AccountID);
}

void Profile::Describe(Type<Profile>& type) {
    incomingNamed(type, "Profile")
        .Field("roster", &Profile::Friends)
        .Field("invitations", &Profile::Invitations)
        .Field("blocks", &Profile::BlockedUsers)
        .Field("maxRosterLimit", &Profile::MaxRosterLimit);
}

void ChatReceived::Describe(Type<ChatReceived>& type) {
    incomingNamed(type, "ChatReceived")
        .Field("from", &ChatReceived::From)
        .Field("fromUsername", &ChatReceived::FromUsername)
        .Field("to", &ChatReceived::To)
        .Field("toUsername", &ChatReceived::ToUsername)
        .Field("msg", &ChatReceived::Message)
        .Field("ts", &ChatReceived::Timestamp);
}

void AccountNotFound::Describe(Type<AccountNotFound>& type) {
    incomingNamed(type, "AccountNotFound").Field("username", &AccountNotFound::Username);
}

void AccountOffline::Describe(Type<AccountOffline>& type) {
    incomingNamed(type, "AccountOffline").Field("id", &AccountOffline::AccountID);
}

void Pong::Describe(Type<Pong>& type) {
    incomingNamed(type, "Pong").Field("time", &Pong::Time);
}

void ServerError::Describe(Type<ServerError>& type) {
    incomingNamed(type, "ServerError").Field("msg", &ServerError::Message);
}

namespace PlatformMessageTypes {
namespace {

/// Every incoming class, entered under its simple name.
struct Table {
    Table() {
        const std::array types{
            &engine::TypeOf<Authenticated>(),
            &engine::TypeOf<Profile>(),
            &engine::TypeOf<Roster>(),
            &engine::TypeOf<RosterEntry>(),
            &engine::TypeOf<RosterRemoval>(),
            &engine::TypeOf<Invitations>(),
            &engine::TypeOf<InvitationEntry>(),
            &engine::TypeOf<InvitationRemoval>(),
            &engine::TypeOf<BlockedAccounts>(),
            &engine::TypeOf<BlockedAccountEntry>(),
            &engine::TypeOf<BlockedRemoval>(),
            &engine::TypeOf<ChatReceived>(),
            &engine::TypeOf<AccountNotFound>(),
            &engine::TypeOf<AccountOffline>(),
            &engine::TypeOf<Pong>(),
            &engine::TypeOf<ServerError>(),
        };
        for (const engine::TypeInfo* type : types) byName.insert_or_assign(type->name, type);
        if (byName.empty()) engine::Log::Error("No incoming messages in kvr.core.platform.websocket.incoming");
    }

    engine::OrderedMap<std::string, const engine::TypeInfo*> byName;
};

}  // namespace

const engine::TypeInfo* GetType(std::string_view name) {
    const engine::TypeInfo* const* found = engine::Global<Table>::Get().byName.TryGet(std::string(name));
    return found ? *found : nullptr;
}

}  // namespace PlatformMessageTypes

namespace PlatformExtensions {
namespace {

bool sentBySelf(const ChatReceived& message) {
    const auto self = Profile::Self();
    return orEmpty(message.From) == (self ? self->GetAccountID() : "");
}

}  // namespace

std::string GetOtherUserID(const ChatReceived& message) {
    return orEmpty(sentBySelf(message) ? message.To : message.From);
}

std::string GetOtherUsername(const ChatReceived& message) {
    return orEmpty(sentBySelf(message) ? message.ToUsername : message.FromUsername);
}

}  // namespace PlatformExtensions
}  // namespace kvr::online
