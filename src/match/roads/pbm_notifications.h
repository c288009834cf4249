#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "net/notifications/notifications.h"
#include "net/records/pbm_messages.h"

namespace kvr::match {

class MatchModel;

/// Acknowledges, without showing them, the notifications about the play-by-mail game being played: its turns, and
/// its end (tamble.notifications.PBMNotifications).
class PBMNotifications : public engine::Component {
public:
    static void Describe(engine::Type<PBMNotifications>& type);

    void OnStart() override;
    void OnFrame() override;

protected:
    /// The game being played has ended; the framework shows nothing.
    virtual void DisplayGameEnded(const net::IPBMGameEnded& message);

    engine::Ref<net::Notifications> notifications;
    engine::Ref<MatchModel> model;
    std::uint64_t cachedVersion = 0;
    std::vector<net::NotificationPtr> markedForAcknowledgment;
};

}  // namespace kvr::match
