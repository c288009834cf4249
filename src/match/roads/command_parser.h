#pragma once

#include <functional>
#include <memory>

#include "commands/base/command.h"
#include "commands/runners/command_executor.h"
#include "core/events/kvr_event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/types/type_info.h"
#include "net/json/network_message_event.h"
#include "net/session/session_provider.h"

namespace kvr::match {

class GameMessageQueueBase;

/// Turns the few server messages that concern matchmaking, system messages and turn timers into commands, and hands
/// the messages of the observed game to its queue (tamble.matchMaking.CommandParser). It outlives scene loads.
///
/// The table maps a message's exact class to the command made from it; libraries above this one add theirs.
class CommandParser : public engine::Component {
public:
    using Maker = std::function<commands::CommandPtr(const core::KVREvent&)>;

    static void Describe(engine::Type<CommandParser>& type);

    /// From then on a message of exactly that class makes the command through its `FromMessage`.
    template <class Message, class Command>
    static void Register() {
        RegisterMaker(engine::TypeOf<Message>(), [](const core::KVREvent& message) -> commands::CommandPtr {
            return Command::FromMessage(static_cast<const Message&>(message));
        });
    }
    static void RegisterMaker(const engine::TypeInfo& type, Maker maker);
    /// None for a class without a maker.
    static commands::CommandPtr Make(const core::KVREvent& message);

    void OnStart() override;
    void OnDestroy() override;

    void handle(net::NetworkMessageEvent& message);

private:
    engine::Ref<commands::CommandExecutor> executor;
    engine::Ref<net::SessionProvider> session;
    engine::Ref<GameMessageQueueBase> gameMessageQueue;
};

}  // namespace kvr::match
