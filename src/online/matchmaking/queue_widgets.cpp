/*
 * Ties two pieces of the interface to the matchmaking queues: one sets its object's active state
 * from queue membership, the other shows a localized title for each outcome.
 */
#include "online/matchmaking/queue_widgets.h"

#include "core/localization/l.h"
#include "core/services/finder.h"

namespace kvr::online {

using engine::Type;

void RankedQueueDisabler::Describe(Type<RankedQueueDisabler>& type) {
    type.Base<engine::Component>().Field("queueName", &RankedQueueDisabler::queueName);
}

void RankedQueueDisabler::OnStart() {
    playQueue = core::Finder::FindOrThrow<PlayQueue>();
    playQueue->OnQueueUpdated.Add(this, &RankedQueueDisabler::refresh);
    // The event reports only later changes, so the present state has to be applied once by hand.
    refresh();
}

void RankedQueueDisabler::refresh() {
    sceneObject().SetActive(playQueue->ContainsQueue(queueName));
}

void QueuePopup::Describe(Type<QueuePopup>& type) {
    type.Base<ui::DialogRenderer>().Field("title", &QueuePopup::title);
}

void QueuePopup::QueueLeft() {
    setTitle("playonline.leftQueue");
}

// The queue's name is ignored; every failure shows the same title.
void QueuePopup::QueueFailed(const std::string&) {
    setTitle("playonline.queueFailed");
}

void QueuePopup::QueueSuccessful(int) {
    setTitle("playonline.enteredQueue");
}

void QueuePopup::setTitle(const char* key) {
    // A popup without a title label is allowed and stays unchanged.
    if (title) title->text = core::L::LT(key);
}

}  // namespace kvr::online
