#pragma once

#include "app/messages/text_bundle.h"
#include "commands/base/command.h"
#include "content/alerts/alert_queue.h"
#include "net/json/network_message_event.h"

namespace kvr::app {

/// A notice that the game server pushes: a text, or a localization key.
struct SystemMessage : net::NetworkMessageEvent {
    static void Describe(engine::Type<SystemMessage>& type);

    std::string Message;
};

struct SystemMessageData {
    static void Describe(engine::Type<SystemMessageData>& type);

    TextsByLocale bundle;
    std::string token;
};

/// The same in several languages.
struct SystemMessageULB : net::NetworkMessageEvent {
    static void Describe(engine::Type<SystemMessageULB>& type);

    SystemMessageData message;
};

content::Alert SystemMessageAlert(std::string_view text);

/// Queues the message's alert, and ends a frame later.
class SystemMessageCommand final : public commands::Command {
public:
    static commands::CommandPtr FromMessage(const SystemMessage& message) {
        return std::make_shared<SystemMessageCommand>(message.Message);
    }

    explicit SystemMessageCommand(std::string text) : text(std::move(text)) {}

private:
    engine::Routine execute() override;

    std::string text;
};

/// The same, in the language that is current when it runs.
class SystemMessageULBCommand final : public commands::Command {
public:
    static commands::CommandPtr FromMessage(const SystemMessageULB& message) {
        return std::make_shared<SystemMessageULBCommand>(message.message);
    }

    explicit SystemMessageULBCommand(SystemMessageData data) : data(std::move(data)) {}

private:
    engine::Routine execute() override;

    SystemMessageData data;
};

}  // namespace kvr::app
