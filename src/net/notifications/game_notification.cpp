/*
 * Links server messages to the notifications shown in menus. Consuming a message forwards to its
 * GameNotification, which guards each of its two events with its own flag.
 */
#include "net/notifications/game_notification.h"

#include <utility>

#include "core/events/event_dispatcher.h"

namespace kvr::net {

void NetworkNotificationMessage::Describe(engine::Type<NetworkNotificationMessage>& type) {
    type.Base<NetworkMessageEvent>();
}

void NetworkNotificationMessage::Consume() {
    if (!notification) {
        throw engine::Exception("Attempted to consume a notification, but there was no associated notification.");
    }
    notification->Consume();
}

GameNotification::GameNotification(core::Guid id, std::string title, std::string text,
                                   NetworkNotificationMessage::NotificationType behaviorType)
    : ID(id), Title(std::move(title)), Text(std::move(text)), BehaviorType(behaviorType) {}

void GameNotification::Consume() {
    // The flag is set before the dispatch, so a listener that calls Consume again finds true and
    // sends nothing: the first call exchanges false for true and dispatches, the second stops.
    if (!std::exchange(consumed, true)) core::EventExtensions::DispatchEvent(this, ConsumeEvent());
}

void GameNotification::Activate() {
    if (!std::exchange(activated, true)) core::EventExtensions::DispatchEvent(this, ActivateEvent());
}

}  // namespace kvr::net
