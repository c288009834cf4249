#pragma once

#include <string>

#include "engine/canvas/graphics/rich_label.h"
#include "online/matchmaking/play_queue.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::online {

/// Shows its object exactly while the player is in its queue.
class RankedQueueDisabler : public engine::Component {
public:
    static void Describe(engine::Type<RankedQueueDisabler>& type);

    // It hides its own object, so it listens from the start rather than while enabled.
    void OnStart() override;

    std::string queueName;

private:
    void refresh();

    engine::Ref<PlayQueue> playQueue;
};

/// Tells how a request to join or leave a queue went.
class QueuePopup : public ui::DialogRenderer, public ui::IInterstitial {
public:
    static void Describe(engine::Type<QueuePopup>& type);

    void QueueLeft();
    /// The reason is not shown.
    void QueueFailed(const std::string& reason);
    /// The estimated wait is not shown.
    void QueueSuccessful(int estimatedWait);

    engine::Ref<engine::RichLabel> title;

private:
    void setTitle(const char* key);
};

}  // namespace kvr::online
