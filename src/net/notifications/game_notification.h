#pragma once

#include <memory>
#include <string>

#include "core/ids/guid.h"
#include "net/json/network_message_event.h"

namespace kvr::net {

class GameNotification;

/// A server message that stands for a `GameNotification`.
class NetworkNotificationMessage : public NetworkMessageEvent {
public:
    /// Numbered differently from `NotificationTypes`.
    enum class NotificationType { Unknown, AutoAcknowledge, NoPopup, Normal };

    static void Describe(engine::Type<NetworkNotificationMessage>& type);

    const std::shared_ptr<GameNotification>& Notification() const { return notification; }
    virtual void SetNotification(std::shared_ptr<GameNotification> value) { notification = std::move(value); }
    /// Throws without a notification.
    void Consume();

    NotificationType BehaviorType = NotificationType::Unknown;

protected:
    NetworkNotificationMessage() = default;

private:
    std::shared_ptr<GameNotification> notification;
};

/// A notification as a menu shows it. It is the source of its two events, each of which it sends once.
class GameNotification : public engine::Tracked {
public:
    struct ConsumeEvent : core::KVREvent {};
    struct ActivateEvent : core::KVREvent {};

    GameNotification(core::Guid id, std::string title, std::string text,
                     NetworkNotificationMessage::NotificationType behaviorType);

    void Consume();
    virtual void Activate();
    bool Consumed() const { return consumed; }
    bool Activated() const { return activated; }

    core::Guid ID;
    std::string Title;
    std::string Text;
    NetworkNotificationMessage::NotificationType BehaviorType;

private:
    bool consumed = false;
    bool activated = false;
};

}  // namespace kvr::net
