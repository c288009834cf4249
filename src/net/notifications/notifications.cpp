/*
 * Decodes stored notifications and gives menus one way to search and acknowledge them. Lookups run
 * through first, which scans the source's list, and access to the source goes through required,
 * which throws when none is set.
 */
#include "net/notifications/notifications.h"

#include "engine/base/log.h"
#include "net/json/json.h"

namespace kvr::net {

using namespace engine;

void Notification::Describe(Type<Notification>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("notificationID", &Notification::NotificationID)
        .Field("payload", &Notification::payload)
        .Field("notificationType", &Notification::NotificationType)
        .AfterRead(&Notification::decodePayload);
}

Notification::Notification(core::NotificationID id, std::optional<NotificationTypes> type, std::string payload)
    : NotificationID(id), NotificationType(type), payload(std::move(payload)) {
    // Construction in code does not pass through the read hook, so the payload is decoded here.
    decodePayload();
}

void Notification::decodePayload() {
    if (payload) Log::Guard([this] { Payload = JSON::Deserialize<NetworkMessageEvent>(*payload); });
}

NotificationPtr Notifications::TryGet(const core::NotificationID& id) const {
    return first([&](const Notification& notice) { return notice.NotificationID == id; });
}

bool Notifications::Acknowledge(const NotificationPtr& notice) {
    // A null notice returns false before the source is needed. True means that the notice was
    // handed over, not that the source still listed it.
    if (notice) required().Acknowledge(notice);
    return notice != nullptr;
}

bool Notifications::AcknowledgePayload(const MessagePtr& payload) {
    return Acknowledge(first([&](const Notification& notice) { return notice.Payload == payload; }));
}

INotificationsSource& Notifications::required() const {
    if (!source) throw InvalidOperationException("The notifications have no source.");
    return *source;
}

NotificationPtr Notifications::first(FunctionRef<bool(const Notification&)> matches) const {
    const auto found = std::ranges::find_if(All(), [&](const NotificationPtr& notice) { return matches(*notice); });
    // Returns a shared pointer by value, so the notice outlives its removal from the list.
    return found == All().end() ? nullptr : *found;
}

}  // namespace kvr::net
