/*
 * Watches the notification list and acknowledges those entries that concern the game in the match
 * model. The list's version number saves work: a frame in which it has not moved ends early.
 * Matching entries are collected first and acknowledged only after the scan.
 */
#include "match/roads/pbm_notifications.h"

#include "core/services/finder.h"
#include "match/model/match_model.h"

namespace kvr::match {

using namespace engine;

void PBMNotifications::Describe(Type<PBMNotifications>& type) {
    type.Base<Component>().Named("tamble.notifications.PBMNotifications");
}

void PBMNotifications::OnStart() {
    notifications = core::Finder::TryFind<net::Notifications>();
    model = core::Finder::TryFind<MatchModel>();
}

void PBMNotifications::OnFrame() {
    // Returning before the version is looked at leaves `cachedVersion` alone. If version 3 arrives
    // while no game is set, the first frame with a game still sees 3 as new and scans.
    if (!notifications || !notifications->Initialized() || !model || !model->GameID) return;
    const std::uint64_t version = notifications->Version();
    if (version == cachedVersion) return;
    markedForAcknowledgment.clear();
    // A copy, since acknowledging changes the list.
    const std::vector<net::NotificationPtr> all = notifications->All();
    for (const net::NotificationPtr& notice : all) {
        if (!notice || !notice->Payload) continue;
        if (const auto* turn = dynamic_cast<const net::PBMTurnReady*>(notice.get()->Payload.get())) {
            if (turn->GameID == model->GameID) markedForAcknowledgment.push_back(notice);
        } else if (const auto* ended = dynamic_cast<const net::IPBMGameEnded*>(notice->Payload.get())) {
            // An ended game other than the current one stays in the list, unacknowledged.
            if (ended->GetGameID() != model->GameID) continue;
            DisplayGameEnded(*ended);
            markedForAcknowledgment.push_back(notice);
        }
    }
    // This is the version read before the scan, so if acknowledging moves it on, the next frame
    // scans again.
    cachedVersion = version;
    for (const net::NotificationPtr& notice : markedForAcknowledgment) notifications->Acknowledge(notice);
}

void PBMNotifications::DisplayGameEnded(const net::IPBMGameEnded& /*message*/) {}

}  // namespace kvr::match
