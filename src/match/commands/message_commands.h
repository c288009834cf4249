#pragma once

#include <concepts>
#include <functional>
#include <memory>

#include "commands/base/command.h"
#include "engine/types/type.h"
#include "net/json/payload.h"
#include "net/session/session.h"

namespace kvr::match {

/// Plays each kind of message as its command. Each library registers its
/// commands in its register function; `Initialize` then builds the one table, after the start-up scan.
///
///     MessageCommands::Register<EntityMovedCommand, net::EntityMoved>();
///
/// A message without a registered type of its own takes the command of the first registered type, in registration
/// order, that its class declares as a base.
class MessageCommands : public net::IMessageToCommandFactory {
public:
    using Translator = std::function<commands::CommandPtr(const net::Payload& message)>;
    using Predicate = std::function<bool(const net::Payload& message)>;

    /// Of two commands for one message type, the one registered as override wins.
    template <class Command, class Message>
        requires std::constructible_from<Command, std::shared_ptr<Message>> &&
                 std::derived_from<Command, commands::Command>
    static void Register(bool isOverride = false) {
        record(engine::TypeOf<Message>(), isOverride, engine::TypeOf<Command>(),
               [](const net::Payload& message) { return std::make_shared<Command>(message.As<Message>()); });
    }

    /// Builds the table from what was registered; logs the message types left out. Throws `InvalidOperationException`
    /// when it is built already.
    static void Initialize();
    /// Drops the table, so that `Initialize` may run again; what was registered stays.
    static void Reset();
    static bool Initialized();

    /// The predicate's messages become commands that do nothing.
    explicit MessageCommands(Predicate shouldIgnore = nullptr) : shouldIgnoreMessage(std::move(shouldIgnore)) {}

    commands::CommandPtr Create(const std::shared_ptr<core::KVREvent>& message) override;
    commands::CommandPtr CreateForGameMessage(const std::shared_ptr<net::IGameMessage>& message) override;
    /// An effect carried by an `EffectPlayed` is played as itself, with the outer game when it has none. A message
    /// without a command, and none, give a command that does nothing; a command that throws as it is made is logged and
    /// the exception passes on.
    virtual commands::CommandPtr GetCommand(net::Payload message);

    bool LoggingEnabled = false;

private:
    static void record(const engine::TypeInfo& message, bool isOverride, const engine::TypeInfo& command,
                       Translator translator);

    Predicate shouldIgnoreMessage;
};

}  // namespace kvr::match
