#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/accounts/platform_token.h"
#include "engine/scene/component.h"
#include "online/platform/platform_data.h"
#include "online/platform/platform_token_requests.h"
#include "online/platform/platform_web_socket.h"

namespace kvr::online {

/// How the program reaches the account platform: the process's login token, the one platform socket, and the
/// friend, invitation and block lists that the socket keeps current. An unclean close reconnects, every
/// `reconnectDelay` seconds, for as long as the token is valid.
class PlatformProvider : public engine::Component {
public:
    static void Describe(engine::Type<PlatformProvider>& type);

    static constexpr std::string_view PlatformAccountBannedUnlocalizedResponse = "Account is banned.";

    /// The current login token, also `Profile::Self`; null when signed out. At first, the desktop's "--token".
    static std::shared_ptr<const core::PlatformToken> Token();
    /// The token as JSON, the value of the header "kvr_platform_token"; "null" without one.
    static std::string TokenString();
    static void SetToken(std::shared_ptr<const core::PlatformToken> token);
    static void ClearToken() { SetToken(nullptr); }
    /// It has an account id, a user name and a signature.
    static bool HasValidToken();

    /// Replaces the socket, and its lists' contents, by a new connection with the current token.
    void Connect(const std::string& serverUrl, const std::string& client);
    /// Stops reconnecting and closes the socket, which stays for a later `Connect`. The lists are kept.
    void Disconnect(bool clearToken);
    bool Connected() const { return socket && socket->Connected(); }
    void ClearUserData();

    /// On the current socket's dispatcher; without a socket they log and do nothing.
    template <class T>
    void AddHandler(TypedHandler<T> handler) {
        if (const auto dispatcher = requireDispatcher()) dispatcher->AddHandler(std::move(handler));
    }
    template <class T>
    void RemoveHandler(const TypedHandler<T>& handler) {
        if (const auto dispatcher = requireDispatcher()) dispatcher->RemoveHandler(handler);
    }

    // Requests that change the lists. They go out only while the socket is connected; the answers come as changes
    // of the lists.
    void UpdateFriends();
    void UpdateInvitations();
    void GetFriendRequests() { UpdateInvitations(); }
    void UpdateBlocked();
    void AddFriend(const std::string& usernameOrEmail);
    void AddFriendByAccountID(const std::string& accountID);
    void CancelFriendInvite(const std::string& username, const std::string& accountID);
    void AcceptFriendInvite(const std::string& accountID);
    void DeclineFriendInvite(const std::string& accountID);
    void RemoveFriend(const std::string& accountID);
    void BlockUser(const std::string& username);
    void UnblockUser(const std::string& accountID);
    void SetUserStatus(const std::string& status);
    void SendChatMessage(const std::string& accountID, const std::string& text);
    /// A friend, or someone whom the player has invited.
    bool IsFriendOrPendingInvitation(const std::string& accountID) const;

    using TokenCallback = std::function<void(ApiStatus, const std::optional<AuthResponseError>&)>;
    /// Success, and the answer's text when it failed.
    using PasswordCallback = std::function<void(bool, const std::optional<std::string>&)>;

    // Token requests. Each replaces the token with its result, none when it failed, and then calls back. They throw
    // `InvalidOperationException` while the socket is connected.
    engine::RoutineHandle GetToken(const std::string& authAddress, const std::string& username,
                                   const std::string& password, TokenCallback callback = {});
    engine::RoutineHandle GetGuestToken(const std::string& authAddress, const std::string& uniqueID,
                                        TokenCallback callback = {});
    engine::RoutineHandle GetGooglePlayToken(const std::string& authAddress, const std::string& id,
                                             const std::string& token, const std::string& name,
                                             const std::string& uniqueID, TokenCallback callback = {});
    engine::RoutineHandle ChangePassword(const std::string& apiAddress, const std::string& oldPassword,
                                         const std::string& newPassword, PasswordCallback callback);
    engine::RoutineHandle ForgotPassword(const std::string& apiAddress, PasswordCallback callback);

    /// Null before the first `Connect`.
    PlatformWebSocket* Socket() const { return socket.get(); }
    bool Reconnecting() const { return reconnectRoutine != nullptr; }

    int chatHistoryPerUser = 50;
    bool loggingEnabled = true;
    /// Raised to 60 after six failed tries in a row, for good.
    float reconnectDelay = 10;

    PlatformFriends Friends;
    PlatformInvitations Invitations;
    PlatformBlockedAccounts Blocked;
    std::int32_t MaxRosterLimit = 0;

protected:
    void OnDestroy() override;
    /// Runs last as the component is destroyed.
    virtual void onDestroy() {}

private:
    std::shared_ptr<TypedMessageDispatcher> requireDispatcher() const;
    void write(OutgoingMessagePtr message) const;
    void stopReconnecting();
    void disposeSocket();
    /// Adds or removes the handlers that keep the lists current.
    void changeHandlers(TypedMessageDispatcher& dispatcher, bool add);
    engine::Routine reconnect();
    void refuseWhileConnected(const char* message) const;
    engine::Routine requestToken(std::shared_ptr<GetPlatformTokenBase> command, TokenCallback callback);
    engine::Routine requestPassword(std::shared_ptr<net::KvrWebRequestCommand> request, PasswordCallback callback,
                                    std::string logPrefix);

    void onDisconnected(const std::shared_ptr<SocketDisconnected>& message);
    void onProfile(const std::shared_ptr<Profile>& profile);
    void onAuthenticated(const std::shared_ptr<Authenticated>& message);
    void onServerError(const std::shared_ptr<ServerError>& message);

    std::unique_ptr<PlatformWebSocket> socket;
    engine::RoutineHandle dispatchRoutine;
    engine::RoutineHandle reconnectRoutine;
};

}  // namespace kvr::online
