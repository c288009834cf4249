#pragma once

#include <functional>
#include <unordered_set>

#include "net/notifications/notifications.h"
#include "net/session/session_provider.h"

namespace kvr::net {

struct GetNotifications : NetworkMessageEvent {};

struct NotificationsRequested : NetworkMessageEvent {
    static void Describe(engine::Type<NotificationsRequested>& type);

    std::vector<NotificationPtr> NotificationList;
};

struct AcknowledgeNotification : NetworkMessageEvent {
    static void Describe(engine::Type<AcknowledgeNotification>& type);

    std::optional<core::NotificationID> NotificationID;
};

/// The game server's notifications. Each id is listed once in a session, even after it has been acknowledged.
class HeskNotificationsSource : public engine::Tracked, public core::VersionedModel, public INotificationsSource {
public:
    /// Picks the notifications that are acknowledged as they arrive, and so never listed.
    using Predicate = std::function<bool(const Notification&)>;
    static bool ALWAYS_AUTO_ACKNOWLEDGE(const Notification&) { return true; }
    static bool NEVER_AUTO_ACKNOWLEDGE(const Notification&) { return false; }

    /// An empty predicate picks none.
    explicit HeskNotificationsSource(engine::Ref<SessionProvider> sessionProvider,
                                     Predicate autoAcknowledge = ALWAYS_AUTO_ACKNOWLEDGE);

    bool Initialized() const override { return initialized; }
    void Request() override;

    // These throw until the full list has arrived.
    const std::vector<NotificationPtr>& All() const override;
    void Acknowledge(const NotificationPtr& notice) override;
    void AcknowledgeAll() override;

protected:
    /// Runs after a full list has been taken in.
    virtual void postHandle(NotificationsRequested& /*reply*/) {}

private:
    void onDisconnected();
    void onList(NotificationsRequested& reply);
    void onNotification(Notification& notice);
    void add(const NotificationPtr& notice);
    void sendAcknowledgement(const Notification& notice);

    engine::Ref<SessionProvider> sessionProvider;
    std::vector<NotificationPtr> writableAll;
    std::unordered_set<std::optional<core::NotificationID>> processedNotifications;
    Predicate autoAcknowledge;
    bool loading = false;
    bool initialized = false;
};

}  // namespace kvr::net
