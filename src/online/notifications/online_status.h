#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "commands/base/failable.h"
#include "core/ids/id_kinds.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/scene/component.h"
#include "net/records/game_session.h"

namespace kvr::online {

/// Shows a player as online or offline through its animator's "IsOnline".
class OnlineStatusIndicator final : public engine::Component {
public:
    static void Describe(engine::Type<OnlineStatusIndicator>& type);

    void Show();
    void Hide();
    /// Shows the indicator first when it is hidden.
    void SetStatus(bool online);

    engine::Ref<engine::Animator> animator;
};

/// Follows which players of the current online game are there, from the match server's join and leave messages.
class PlayerOnlineStatusMonitor final : public engine::Component {
public:
    enum class Status { Online, Offline };

    static void Describe(engine::Type<PlayerOnlineStatusMonitor>& type);

    /// Offline for an account that has not joined.
    Status GetStatus(const core::AccountID& account) const;

    engine::Event<const core::AccountID&, Status> OnStatusChanged;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void onJoined(net::GameSessionJoined& message);
    void onLeft(net::GameSessionLeft& message);
    void record(const std::optional<core::AccountID>& account, Status status);

    std::unordered_map<std::string, Status> playerStatus;
};

/// Registering the device for pushed notifications: on this platform it asks nothing and ends at once.
class RegisterForAPNSPushNotificationsCommand final : public commands::FailableCommand {
public:
    RegisterForAPNSPushNotificationsCommand(std::string notificationURL, std::string platformToken, std::string client)
        : NotificationURL(std::move(notificationURL)),
          PlatformToken(std::move(platformToken)),
          Client(std::move(client)) {}

    std::string NotificationURL;
    std::string PlatformToken;
    std::string Client;

private:
    engine::Routine execute() override { co_return; }
};

struct PushNotificationDeviceData {
    static void Describe(engine::Type<PushNotificationDeviceData>& type);

    std::optional<std::string> EndpointArn;
    std::optional<core::AccountID> AccountID;
    std::optional<std::string> DeviceType;
    std::optional<std::string> DeviceID;
};

}  // namespace kvr::online
