/*
 * Holds the player's link to the platform: asks an authentication address for a token, opens a
 * socket with it and routes incoming messages to the friend, invitation and block lists. The token
 * lives outside the provider and must be in place before `Connect`. From then on a routine
 * delivers the socket's messages to the handlers that `changeHandlers` sets, and each
 * authentication triggers a profile request whose answer fills the lists. Requests such as
 * `AddFriend` write to the socket without touching the lists. An unclean close starts `reconnect`,
 * which retries on the same socket.
 */
#include "online/platform/platform_provider.h"

#include "core/platform/kvr_application.h"
#include "core/text/to_text.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "online/platform/json_helper.h"
#include "online/platform/online_tls.h"
#include "online/platform/platform_util.h"

namespace kvr::online {
namespace {

namespace Log = engine::Log;

/// The signed-in player of the process.
struct SignedIn {
    SignedIn() : token(PlatformUtil::GetPlatformTokenFromCommandLine()) {}

    // Points to const, so a change of player swaps the pointer; a caller that kept the earlier one
    // still holds the old token.
    std::shared_ptr<const core::PlatformToken> token;
};

constexpr const char* alreadyConnected =
    "GetToken called while already connected! Need to disconnect first before changing the token!";

SignedIn& signedIn() {
    return engine::Global<SignedIn>::Get();
}

}  // namespace

// Defined here because `signedIn` is visible in this file alone; it reads the same token as
// `PlatformProvider::Token`.
std::shared_ptr<const core::PlatformToken> Profile::Self() {
    return signedIn().token;
}

// `reconnectDelay` is in seconds and doubles as running state: `reconnect` raises it to 60 after
// repeated failures.
void PlatformProvider::Describe(engine::Type<PlatformProvider>& type) {
    type.Base<Component>()
        .Named("kvr.core.platform.providers.PlatformProvider")
        .Field("chatHistoryPerUser", &PlatformProvider::chatHistoryPerUser)
        .Field("loggingEnabled", &PlatformProvider::loggingEnabled)
        .Field("reconnectDelay", &PlatformProvider::reconnectDelay);
}

std::shared_ptr<const core::PlatformToken> PlatformProvider::Token() {
    return signedIn().token;
}

// Without a token the result is the JSON literal null, not an empty string, so it can still be
// parsed as JSON.
std::string PlatformProvider::TokenString() {
    const auto token = Token();
    return token ? JsonHelper::Serialize(*token) : "null";
}

void PlatformProvider::SetToken(std::shared_ptr<const core::PlatformToken> token) {
    signedIn().token = std::move(token);
}

// Tests that the three members are present; it does not verify the signature or ask the platform.
bool PlatformProvider::HasValidToken() {
    const auto token = Token();
    return token && token->AccountID && token->Username && token->Signature;
}

// An empty address or client name returns before anything is touched, even a running reconnect. A
// missing token stops the reconnect but leaves an existing socket as it is.
void PlatformProvider::Connect(const std::string& serverUrl, const std::string& client) {
    if (serverUrl.empty() || client.empty()) return;
    stopReconnecting();
    if (!HasValidToken()) return Log::Error("You must have a valid token before connecting!", this);
    if (socket) {
        // The handlers come off while the old dispatcher can still be reached; `disposeSocket`
        // does not remove them.
        if (const auto& dispatcher = socket->Dispatcher()) changeHandlers(*dispatcher, false);
        disposeSocket();
        // The next link may belong to another player, so the old lists must not show until the new
        // profile arrives.
        ClearUserData();
    }
    socket = std::make_unique<PlatformWebSocket>(serverUrl, client, loggingEnabled);
    dispatchRoutine = StartRoutine(socket->Dispatcher()->DispatchMessages());
    // Handlers are in place before the socket connects, so the first messages already find them.
    changeHandlers(*socket->Dispatcher(), true);
    socket->Connect(Token());
}

// One list serves both adding and removing, so a new handler needs a single line here. Removal
// passes a freshly built handler, so the dispatcher has to match it by target and method, not by
// identity.
void PlatformProvider::changeHandlers(TypedMessageDispatcher& dispatcher, bool add) {
    const auto change = [&]<class T>(TypedHandler<T> handler) {
        if (add) {
            dispatcher.AddHandler(std::move(handler));
        } else {
            dispatcher.RemoveHandler(handler);
        }
    };
    change(TypedHandler<SocketDisconnected>(this, &PlatformProvider::onDisconnected));
    change(TypedHandler<Profile>(this, &PlatformProvider::onProfile));
    change(TypedHandler<Authenticated>(this, &PlatformProvider::onAuthenticated));
    change(TypedHandler<ServerError>(this, &PlatformProvider::onServerError));
    change(TypedHandler<Roster>(&Friends, &PlatformFriends::UpdateRoster));
    change(TypedHandler<RosterEntry>(&Friends, &PlatformFriends::AddFriend));
    change(TypedHandler<RosterRemoval>(&Friends, &PlatformFriends::RemoveFriend));
    change(TypedHandler<online::Invitations>(&Invitations, &PlatformInvitations::UpdateInvitations));
    change(TypedHandler<InvitationEntry>(&Invitations, &PlatformInvitations::AddInvitation));
    change(TypedHandler<InvitationRemoval>(&Invitations, &PlatformInvitations::RemoveInvitation));
    // Second handler for `RosterEntry`: a person who becomes a friend is added to `Friends` and
    // also loses the pending invitation. The message type picks the `RemoveInvitation` overload.
    change(TypedHandler<RosterEntry>(&Invitations, &PlatformInvitations::RemoveInvitation));
    change(TypedHandler<BlockedAccounts>(&Blocked, &PlatformBlockedAccounts::UpdateBlocked));
    change(TypedHandler<BlockedAccountEntry>(&Blocked, &PlatformBlockedAccounts::AddBlocked));
    change(TypedHandler<BlockedRemoval>(&Blocked, &PlatformBlockedAccounts::RemoveBlocked));
}

// Keeps the socket object, its handlers and the lists, so the closing `SocketDisconnected` can
// still be dispatched; the lists are cleared by a later `Connect` or token request.
void PlatformProvider::Disconnect(bool clearToken) {
    if (clearToken) ClearToken();
    stopReconnecting();
    if (socket) socket->Disconnect();
}

void PlatformProvider::ClearUserData() {
    Invitations.Clear();
    Friends.Clear();
    Blocked.Clear();
}

// Callers must check for null, which is logged as a warning and not thrown.
std::shared_ptr<TypedMessageDispatcher> PlatformProvider::requireDispatcher() const {
    const auto dispatcher = socket ? socket->Dispatcher() : nullptr;
    if (!dispatcher) Log::Warning("PlatformProvider: there is no platform socket to hear its messages", this);
    return dispatcher;
}

// Drops the message silently when not connected; nothing is kept for later. The dereference relies
// on `Connected` being false when there is no socket.
void PlatformProvider::write(OutgoingMessagePtr message) const {
    if (Connected()) socket->Write(std::move(message));
}

void PlatformProvider::UpdateFriends() {
    write(std::make_shared<GetRoster>());
}

void PlatformProvider::UpdateInvitations() {
    write(std::make_shared<GetInvitations>());
}

void PlatformProvider::UpdateBlocked() {
    write(std::make_shared<GetBlockedAccounts>());
}

// A name and an e-mail address both go out under the body's "username" key; nothing here tells
// them apart.
void PlatformProvider::AddFriend(const std::string& usernameOrEmail) {
    write(std::make_shared<CreateInvitation>(usernameOrEmail));
}

void PlatformProvider::AddFriendByAccountID(const std::string& accountID) {
    write(std::make_shared<CreateInvitationByAccountID>(accountID));
}

void PlatformProvider::CancelFriendInvite(const std::string& username, const std::string& accountID) {
    write(std::make_shared<RemoveInvitation>(username, accountID));
}

void PlatformProvider::AcceptFriendInvite(const std::string& accountID) {
    write(std::make_shared<AcceptInvitation>(accountID));
}

void PlatformProvider::DeclineFriendInvite(const std::string& accountID) {
    write(std::make_shared<DeclineInvitation>(accountID));
}

void PlatformProvider::RemoveFriend(const std::string& accountID) {
    write(std::make_shared<RemoveRelationship>(accountID));
}

void PlatformProvider::BlockUser(const std::string& username) {
    write(std::make_shared<Block>(username));
}

void PlatformProvider::UnblockUser(const std::string& accountID) {
    write(std::make_shared<RemoveBlocked>(accountID));
}

void PlatformProvider::SetUserStatus(const std::string& status) {
    write(std::make_shared<SetStatus>(status));
}

void PlatformProvider::SendChatMessage(const std::string& accountID, const std::string& text) {
    write(std::make_shared<Chat>(accountID, text));
}

// Invitations match by their addressee, so one that this account sent to the player does not
// count.
bool PlatformProvider::IsFriendOrPendingInvitation(const std::string& accountID) const {
    if (Friends.GetEntryByID(accountID)) return true;
    return std::ranges::any_of(Invitations.All(),
                               [&](const auto& invitation) { return invitation->To.value_or("") == accountID; });
}

// Throws in the caller's own call, before any routine starts or any list is cleared.
void PlatformProvider::refuseWhileConnected(const char* message) const {
    if (Connected()) throw engine::InvalidOperationException(message);
}

engine::RoutineHandle PlatformProvider::GetToken(const std::string& authAddress, const std::string& username,
                                                 const std::string& password, TokenCallback callback) {
    refuseWhileConnected(alreadyConnected);
    // The lists survive when the same user asks for a fresh token. A token without a user name
    // compares as different and clears them.
    if (const auto token = Token(); token && token->Username != username) ClearUserData();
    return StartRoutine(
        requestToken(std::make_shared<GetPlatformToken>(authAddress, username, password), std::move(callback)));
}

engine::RoutineHandle PlatformProvider::GetGuestToken(const std::string& authAddress, const std::string& uniqueID,
                                                      TokenCallback callback) {
    refuseWhileConnected(
        "GetGuestToken called while already connected! Need to disconnect first before changing the token!");
    // There is no user name to compare with here, so having a token at all clears the lists.
    if (Token()) ClearUserData();
    return StartRoutine(
        requestToken(std::make_shared<GetGuestPlatformToken>(authAddress, uniqueID), std::move(callback)));
}

engine::RoutineHandle PlatformProvider::GetGooglePlayToken(const std::string& authAddress, const std::string& id,
                                                           const std::string& token, const std::string& name,
                                                           const std::string& uniqueID, TokenCallback callback) {
    refuseWhileConnected(alreadyConnected);
    if (Token()) ClearUserData();
    return StartRoutine(requestToken(
        std::make_shared<GetGooglePlayPlatformToken>(authAddress, id, token, name, uniqueID), std::move(callback)));
}

engine::Routine PlatformProvider::requestToken(std::shared_ptr<GetPlatformTokenBase> command, TokenCallback callback) {
    co_yield command;
    // Stored before the callback runs, so the callback can call `Connect` straight away.
    SetToken(command->PlatformToken);
    if (callback) callback(static_cast<ApiStatus>(command->ResponseCode), command->ResponseError);
}

engine::RoutineHandle PlatformProvider::ChangePassword(const std::string& apiAddress, const std::string& oldPassword,
                                                       const std::string& newPassword, PasswordCallback callback) {
    const auto token = Token();
    engine::Value::Map body;
    // The token is parsed back from its JSON so that it nests as an object in the body; inserted
    // as text it would be a quoted string.
    body.insert_or_assign("token", token ? engine::Value::FromJson(JsonHelper::Serialize(*token)) : engine::Value());
    body.insert_or_assign("old_password", oldPassword);
    body.insert_or_assign("new_password", newPassword);
    auto request = std::make_shared<net::HttpPostRequest>(
        apiAddress, engine::Value(std::move(body)).ToJson(),
        OnlineTls::RequestOptions(OnlineTls::Token::Without, {{"Content-Type", "application/json"}}));
    return StartRoutine(requestPassword(std::move(request), std::move(callback), "Password change error: '"));
}

engine::RoutineHandle PlatformProvider::ForgotPassword(const std::string& apiAddress, PasswordCallback callback) {
    auto request = std::make_shared<net::KvrWebRequestCommand>(apiAddress, "GET",
                                                               OnlineTls::RequestOptions(OnlineTls::Token::Without));
    return StartRoutine(
        requestPassword(std::move(request), std::move(callback), "Error sending forgot-password request: '"));
}

// Parameters are taken by value because the routine outlives the call that started it. `logPrefix`
// ends with an open quote, which the log line closes.
engine::Routine PlatformProvider::requestPassword(std::shared_ptr<net::KvrWebRequestCommand> request,
                                                  PasswordCallback callback, std::string logPrefix) {
    co_yield request;
    // Copied out first, since the request is released on the next line and the response is still
    // needed below.
    const net::WebResponseData response = request->Response();
    request.reset();
    if (!response.HasNetworkError() && !response.HasHttpError()) {
        if (callback) callback(true, std::nullopt);
        co_return;
    }
    if (!response.ErrorMessage.value_or("").empty()) {
        Log::Error(logPrefix + *response.ErrorMessage + "'; text: '" + response.Text().value_or("") + "'", this);
    }
    // On failure the callback receives the response's text, which may be absent, and not the
    // logged error message.
    if (callback) callback(false, response.Text());
}

void PlatformProvider::onDisconnected(const std::shared_ptr<SocketDisconnected>& message) {
    // A recorded routine blocks a second one, so closes caused by its own failed tries do not
    // start more.
    if (message->Clean || reconnectRoutine || !HasValidToken()) return;
    reconnectRoutine = StartRoutine(reconnect());
}

engine::Routine PlatformProvider::reconnect() {
    while (!core::KVRApplication::NetworkAvailable()) co_yield engine::NextFrame;
    if (socket && socket->State() == SocketState::Connecting) {
        // Stays recorded, so that later closes start no other routine until `Connect` or `Disconnect`.
        Log::Error("reconnect started while socket is already connecting", this);
        co_return;
    }
    // Six failed tries use the configured delay. With a delay of 5, the waits are 5 seconds six
    // times, then 60 before the seventh try and after. The raised delay also makes the condition
    // below false, so the error is logged once.
    for (int tries = 0;;) {
        // Without a valid token there is nothing to connect with, as after a log-out.
        if (!socket || socket->Connected() || !HasValidToken()) break;
        co_yield engine::WaitForSeconds{reconnectDelay};
        // Checked again because the token or the socket may have gone during the wait.
        if (!socket || !HasValidToken()) break;
        socket->Connect(Token());
        while (socket && socket->State() == SocketState::Connecting) co_yield engine::NextFrame;
        // A link that opened and dropped again before this frame counts as a failed try too, so that a server that
        // keeps dropping its links is tried no more often than one that never answers.
        if (++tries >= 6 && reconnectDelay < 60) {
            reconnectDelay = 60;
            Log::Error("Unable to connect to platform provider after 60 seconds", this);
        }
    }
    // Lets the next unclean close start a new routine.
    reconnectRoutine = nullptr;
}

void PlatformProvider::onProfile(const std::shared_ptr<Profile>& profile) {
    Friends.UpdateFriends(profile->Friends);
    Invitations.UpdateInvitations(profile->Invitations);
    Blocked.UpdateBlocked(profile->BlockedUsers);
    MaxRosterLimit = profile->MaxRosterLimit;
}

// Runs after a reconnect too, since the socket and its handlers are kept, so the lists are
// refreshed each time.
void PlatformProvider::onAuthenticated(const std::shared_ptr<Authenticated>&) {
    if (socket) socket->Write(std::make_shared<GetProfile>());
}

void PlatformProvider::onServerError(const std::shared_ptr<ServerError>&) {
    // Before authentication the platform has refused the token: close cleanly, so that no reconnect follows.
    if (socket && socket->State() != SocketState::Authenticated) Disconnect(true);
}

void PlatformProvider::stopReconnecting() {
    if (reconnectRoutine) reconnectRoutine->Stop();
    reconnectRoutine = nullptr;
}

// The dispatch routine stops before its socket is disposed of. Both members end up null, so a
// repeated call does nothing.
void PlatformProvider::disposeSocket() {
    if (dispatchRoutine) dispatchRoutine->Stop();
    dispatchRoutine = nullptr;
    if (socket) socket->Dispose();
    socket.reset();
}

void PlatformProvider::OnDestroy() {
    stopReconnecting();
    disposeSocket();
    onDestroy();
}

}  // namespace kvr::online
