/*
 * Keeps a local copy of the server's notifications in step with the session. Request asks for the
 * full list, onList takes it in, and onNotification adds later arrivals; both go through add,
 * which acknowledges, drops or lists each notice. Acknowledging removes the entry locally and then
 * tells the server. A disconnect returns everything to the state before Request.
 */
#include "net/notifications/hesk_notifications_source.h"

#include <algorithm>

namespace kvr::net {

using namespace engine;

void NotificationsRequested::Describe(Type<NotificationsRequested>& type) {
    type.Base<NetworkMessageEvent>().Field("notificationList", &NotificationsRequested::NotificationList);
}

void AcknowledgeNotification::Describe(Type<AcknowledgeNotification>& type) {
    type.Base<NetworkMessageEvent>().Field("notificationID", &AcknowledgeNotification::NotificationID);
}

HeskNotificationsSource::HeskNotificationsSource(Ref<SessionProvider> session, Predicate predicate)
    : sessionProvider(std::move(session)), autoAcknowledge(predicate ? std::move(predicate) : NEVER_AUTO_ACKNOWLEDGE) {
    sessionProvider->AddListener<SessionProvider::Disconnected>(this, &HeskNotificationsSource::onDisconnected);
    sessionProvider->AddListener<NotificationsRequested>(this, &HeskNotificationsSource::onList);
    sessionProvider->AddListener<Notification>(this, &HeskNotificationsSource::onNotification);
}

void HeskNotificationsSource::Request() {
    // One request is enough: loading covers the wait for the reply, initialized the time after it.
    // Both are cleared on disconnect, which lets the next session ask again.
    if (initialized || loading) return;
    sessionProvider->Write(std::make_shared<GetNotifications>());
    loading = true;
}

const std::vector<NotificationPtr>& HeskNotificationsSource::All() const {
    if (!initialized) throw InvalidOperationException("Notifications not initialized!");
    return writableAll;
}

void HeskNotificationsSource::Acknowledge(const NotificationPtr& notice) {
    // Entries are compared as pointers, so a separate copy with the same id is not found and
    // nothing is sent. All also throws here if the list has not arrived.
    const auto listed = std::ranges::find(All(), notice);
    if (listed == All().end()) return;
    // `notice` may be the very entry that goes.
    const NotificationPtr acknowledged = notice;
    writableAll.erase(listed);
    markDirty();
    sendAcknowledgement(*acknowledged);
}

void HeskNotificationsSource::AcknowledgeAll() {
    if (All().empty()) return;
    writableAll.clear();
    markDirty();
    sessionProvider->WriteSimpleMessage("AcknowledgeAllNotifications");
}

void HeskNotificationsSource::onDisconnected() {
    writableAll.clear();
    // Forgetting the ids lets the next session's list bring the same notifications back.
    processedNotifications.clear();
    loading = initialized = false;
    markDirty();
}

void HeskNotificationsSource::onList(NotificationsRequested& reply) {
    for (const NotificationPtr& notice : reply.NotificationList) {
        if (notice) add(notice);
    }
    loading = false;
    // Set before postHandle runs, so that an override may already call All or Acknowledge.
    initialized = true;
    markDirty();
    postHandle(reply);
}

void HeskNotificationsSource::onNotification(Notification& notice) {
    // Arrivals before the full list are not kept. The handler gets a plain reference, so the list
    // needs its own shared copy.
    if (initialized) add(std::make_shared<Notification>(notice));
}

void HeskNotificationsSource::add(const NotificationPtr& notice) {
    // This test comes before the id is recorded, so an automatically acknowledged notice that
    // arrives twice is acknowledged twice.
    if (autoAcknowledge(*notice)) return sendAcknowledgement(*notice);
    // insert reports false for an id already seen. If id 7 was listed and acknowledged, a second 7
    // stops here and does not reappear.
    if (!processedNotifications.insert(notice->NotificationID).second) return;
    writableAll.push_back(notice);
    markDirty();
}

void HeskNotificationsSource::sendAcknowledgement(const Notification& notice) {
    const auto message = std::make_shared<AcknowledgeNotification>();
    message->NotificationID = notice.NotificationID;
    sessionProvider->Write(message);
}

}  // namespace kvr::net
