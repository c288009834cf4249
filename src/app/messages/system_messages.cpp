/*
 * Turns system messages from the game server into alerts with an OK button. Both commands settle
 * their text first and share queueAlert.
 */
#include "app/messages/system_messages.h"

#include "core/services/finder.h"

namespace kvr::app {

using namespace engine;

namespace {

Routine queueAlert(std::string text) {
    // Throws when no alert queue is registered. The text is a parameter by value, so the routine
    // keeps its own copy across the yield.
    core::Finder::FindOrThrow<content::AlertQueue>()->Enqueue(SystemMessageAlert(text));
    co_yield NextFrame;
}

}  // namespace

void SystemMessage::Describe(Type<SystemMessage>& type) {
    type.Base<net::NetworkMessageEvent>().Field("message", &SystemMessage::Message);
}

void SystemMessageData::Describe(Type<SystemMessageData>& type) {
    type.Field("bundle", &SystemMessageData::bundle).Field("token", &SystemMessageData::token);
}

void SystemMessageULB::Describe(Type<SystemMessageULB>& type) {
    type.Base<net::NetworkMessageEvent>().Field("message", &SystemMessageULB::message);
}

content::Alert SystemMessageAlert(std::string_view text) {
    return {core::LocalizableText(text), "common.dialog.ok"};
}

Routine SystemMessageCommand::execute() {
    return queueAlert(text);
}

Routine SystemMessageULBCommand::execute() {
    // The language is chosen here, not when the message arrived.
    return queueAlert(TextForCurrentLocale(data.bundle).value_or(""));
}

}  // namespace kvr::app
