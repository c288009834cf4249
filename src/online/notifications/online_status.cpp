/*
 * Keeps a table of which players are present, fed by session messages, and separately shows a
 * presence flag through an animator. Joins and leaves pass through one recorder, which updates the
 * table before it raises the change event, so a listener that asks for the status gets the new
 * value. The monitor listens from its creation to its destruction. The indicator does not
 * subscribe to the monitor by itself; its status has to be set from outside.
 */
#include "online/notifications/online_status.h"

#include "core/services/finder.h"
#include "net/session/session_provider.h"

namespace kvr::online {

void OnlineStatusIndicator::Describe(engine::Type<OnlineStatusIndicator>& type) {
    type.Base<Component>()
        .Named("kvr.core.platform.OnlineStatusIndicator")
        .Field("animator", &OnlineStatusIndicator::animator);
}

void OnlineStatusIndicator::Show() {
    sceneObject().SetActive(true);
}

void OnlineStatusIndicator::Hide() {
    sceneObject().SetActive(false);
}

void OnlineStatusIndicator::SetStatus(bool online) {
    if (!sceneObject().ActiveSelf()) sceneObject().SetActive(true);
    // Without an animator the call still shows the object, but the status itself goes nowhere.
    if (animator) animator->SetBool("IsOnline", online);
}

void PlayerOnlineStatusMonitor::Describe(engine::Type<PlayerOnlineStatusMonitor>& type) {
    type.Base<Component>()
        .Named("kvr.core.platform.PlayerOnlineStatusMonitor")
        .Field("OnStatusChanged", &PlayerOnlineStatusMonitor::OnStatusChanged);
}

PlayerOnlineStatusMonitor::Status PlayerOnlineStatusMonitor::GetStatus(const core::AccountID& account) const {
    const auto found = playerStatus.find(account.ToString());
    // A player who left keeps an entry, so one who left and one who was never seen both read as
    // Offline.
    return found == playerStatus.end() ? Status::Offline : found->second;
}

void PlayerOnlineStatusMonitor::OnCreate() {
    // Looked up once: if there is no provider at this point, no listener is added later and the
    // table stays empty.
    if (const auto sessions = core::Finder::TryFind<net::SessionProvider>()) {
        sessions->AddListener<net::GameSessionJoined>(this, &PlayerOnlineStatusMonitor::onJoined);
        sessions->AddListener<net::GameSessionLeft>(this, &PlayerOnlineStatusMonitor::onLeft);
    }
}

void PlayerOnlineStatusMonitor::OnDestroy() {
    // The provider is looked up again because it may be gone by now, and then there is nothing to
    // unregister from.
    if (const auto sessions = core::Finder::TryFind<net::SessionProvider>()) {
        sessions->RemoveListener<net::GameSessionJoined>(this, &PlayerOnlineStatusMonitor::onJoined);
        sessions->RemoveListener<net::GameSessionLeft>(this, &PlayerOnlineStatusMonitor::onLeft);
    }
}

void PlayerOnlineStatusMonitor::onJoined(net::GameSessionJoined& message) {
    record(message.playerAccountID, Status::Online);
}

void PlayerOnlineStatusMonitor::onLeft(net::GameSessionLeft& message) {
    record(message.playerAccountID, Status::Offline);
}

void PlayerOnlineStatusMonitor::record(const std::optional<core::AccountID>& account, Status status) {
    // Messages without an account share the entry of the default id. The event is raised even when
    // the status did not change, so two joins in a row give two Online events.
    const core::AccountID id = account.value_or(core::AccountID());
    playerStatus.insert_or_assign(id.ToString(), status);
    OnStatusChanged.Raise(id, status);
}

void PushNotificationDeviceData::Describe(engine::Type<PushNotificationDeviceData>& type) {
    // The field names are text of their own and partly differ from the members in case, so
    // renaming a member does not change them.
    type.Named("kvr.core.platform.PushNotificationDeviceData")
        .Field("EndpointArn", &PushNotificationDeviceData::EndpointArn)
        .Field("accountID", &PushNotificationDeviceData::AccountID)
        .Field("deviceType", &PushNotificationDeviceData::DeviceType)
        .Field("deviceID", &PushNotificationDeviceData::DeviceID);
}

}  // namespace kvr::online
