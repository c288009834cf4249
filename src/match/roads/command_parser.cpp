/*
 * Listens to the session's network messages and sends each one down up to two paths. A message
 * whose exact class has a maker becomes a command for the executor; after that, a game message is
 * copied into the game queue, or a found match is announced to it. The makers sit in one
 * engine-wide table, while the services are looked up once, in `OnStart`.
 */
#include "match/roads/command_parser.h"

#include "app/messages/system_messages.h"
#include "core/services/finder.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/scene_object.h"
#include "match/consumer/game_message_queue.h"
#include "match/roads/match_found_commands.h"
#include "net/records/entity_messages.h"
#include "online/matchmaking/reconnectable_games.h"

namespace kvr::match {

using namespace engine;

namespace {

/// The makers of every parser, by exact message class, in the order they were added.
struct Makers {
    // Filling the table in the constructor puts these makers in before `RegisterMaker` can reach
    // it, so a later registration for the same class replaces the one here.
    Makers() {
        add<net::MatchFound, MatchFoundCommand>();
        add<net::MatchQueueEntered, MatchQueueEnteredCommand>();
        add<online::MatchQueuePlayerEntered, online::MatchQueuePlayerEnteredCommand>();
        add<app::SystemMessage, app::SystemMessageCommand>();
        add<app::SystemMessageULB, app::SystemMessageULBCommand>();
    }

    template <class Message, class Command>
    void add() {
        // The key is the address of the type's `TypeInfo`, and `Make` looks up the message's own
        // class, which is what makes the unchecked cast valid.
        table.insert_or_assign(&TypeOf<Message>(), [](const core::KVREvent& message) -> commands::CommandPtr {
            return Command::FromMessage(static_cast<const Message&>(message));
        });
    }

    OrderedMap<const TypeInfo*, CommandParser::Maker> table;
};

}  // namespace

void CommandParser::Describe(Type<CommandParser>& type) {
    type.Base<Component>().Named("tamble.matchMaking.CommandParser");
}

void CommandParser::RegisterMaker(const TypeInfo& type, Maker maker) {
    Global<Makers>::Get().table.insert_or_assign(&type, std::move(maker));
}

commands::CommandPtr CommandParser::Make(const core::KVREvent& message) {
    const Maker* maker = Global<Makers>::Get().table.TryGet(InstanceOf(message).type);
    return maker ? (*maker)(message) : nullptr;
}

// Each lookup may come back empty; `handle` tests every service before using it.
void CommandParser::OnStart() {
    executor = core::Finder::TryFind<commands::CommandExecutor>();
    session = core::Finder::TryFind<net::SessionProvider>();
    gameMessageQueue = core::Finder::TryFind<GameMessageQueueBase>();
    sceneObject().KeepAcrossScenes();
    if (session) session->AddListener<net::NetworkMessageEvent>(this, &CommandParser::handle);
}

void CommandParser::OnDestroy() {
    // The session may be gone before this component is, and then there is nothing to unhook from.
    if (session) session->RemoveListener<net::NetworkMessageEvent>(this, &CommandParser::handle);
}

// The command is handed over first, so a message can both make a command and go on to the queue.
void CommandParser::handle(net::NetworkMessageEvent& message) {
    if (const commands::CommandPtr command = Make(message)) {
        if (executor) executor->Execute(command);
    }
    if (dynamic_cast<const net::IGameMessage*>(&message)) {
        // `PlayerStillInGame` is a game message that never enters the queue; its command, if it
        // has a maker, has already been handed over.
        if (dynamic_cast<const net::PlayerStillInGame*>(&message) || !gameMessageQueue) return;
        // A message without a game is the server's fault: it is logged and goes no further.
        Log::Guard(
            [&] {
                // The queue takes a shared pointer while the listener has only a reference, hence
                // the copy.
                const auto copy = std::dynamic_pointer_cast<net::IGameMessage>(message.CloneWithNewSource());
                if (!copy) throw InvalidOperationException("The message could not be copied for its game.");
                gameMessageQueue->Enqueue(copy);
            },
            this);
        return;
    }
    // Reached only by messages that are not game messages. The cast also accepts subclasses of
    // `MatchFound`, unlike the lookup in `Make`.
    if (const auto* found = dynamic_cast<const net::MatchFound*>(&message); found && gameMessageQueue)
        gameMessageQueue->MatchFound(*found);
}

}  // namespace kvr::match
