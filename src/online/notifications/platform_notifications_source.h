#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/services/edition_services.h"
#include "commands/runners/command_executor.h"
#include "core/models/versioned_model.h"
#include "engine/scene/component.h"
#include "net/http/web_request_command.h"
#include "net/notifications/notifications.h"

namespace kvr::online {

/// The account platform's notifications over HTTPS. It asks nothing until `Request`; then it loads the list once and
/// polls for new entries every 10 seconds while the platform token is valid. An id is listed once for the life of the
/// source, even after it has been acknowledged.
class PlatformNotificationsSource : public engine::Tracked,
                                    public core::VersionedModel,
                                    public net::INotificationsSource,
                                    public std::enable_shared_from_this<PlatformNotificationsSource> {
public:
    using Predicate = std::function<bool(const net::Notification&)>;
    static bool ALWAYS_AUTO_ACKNOWLEDGE(const net::Notification&) { return true; }
    static bool NEVER_AUTO_ACKNOWLEDGE(const net::Notification&) { return false; }

    /// Acknowledges every notification as it comes.
    PlatformNotificationsSource(std::string notificationURL, std::string client);
    /// An empty predicate acknowledges none by itself. `notificationURL` ends with "/"; empty, nothing is asked.
    PlatformNotificationsSource(std::string notificationURL, Predicate autoAcknowledge, std::string client);

    bool Initialized() const override { return initialized; }
    void Request() override;

    // These throw until the first list has been handled.
    const std::vector<net::NotificationPtr>& All() const override;
    void Acknowledge(const net::NotificationPtr& notice) override;
    void AcknowledgeAll() override;
    /// Takes one notification in, once initialized.
    void Handle(const net::NotificationPtr& notice);

protected:
    /// Runs after a whole list has been taken in.
    virtual void postHandle(const std::vector<net::NotificationPtr>& /*handled*/) {}

private:
    static engine::Routine LongPollForNotifications(std::weak_ptr<PlatformNotificationsSource> source);
    engine::Routine firstLoad();
    std::shared_ptr<net::KvrWebRequestCommand> get(const std::string& path) const;
    /// None for an answer that failed or does not read.
    static std::optional<std::vector<net::NotificationPtr>> listOf(const net::KvrWebRequestCommand& request);
    void handle(const std::vector<net::NotificationPtr>& list);
    bool addNotification(const net::NotificationPtr& notice);
    void send(const std::string& path) const;

    std::vector<net::NotificationPtr> writableAll;
    std::unordered_set<std::string> processedNotifications;
    Predicate autoAcknowledge;
    engine::Ref<commands::CommandExecutor> executor;
    std::string NotificationURL;
    std::string Client;
    bool loading = false;
    bool initialized = false;
};

/// Gives the start-up's notifications component a source on the platform's notification service.
class PlatformNotificationsConnector final : public engine::Component, public app::INotificationsConnector {
public:
    static void Describe(engine::Type<PlatformNotificationsConnector>& type);

    void Connect(net::Notifications& notifications, const std::string& url, const std::string& client) override;
};

}  // namespace kvr::online
