/*
 * Sets up a match scene whose commands leave a trace that tests can compare. An introduction built
 * here is wrapped by `loose` or `in`, and once its `Recorded` command runs, the entity's name
 * lands in the `PlayLog`. The message builders fill in the id of the observed game.
 */
#include "support/match/consumer_test.h"

#include "engine/base/global.h"
#include "match/commands/message_commands.h"
#include "net/records/serialized_game_state.h"

namespace kvr::testing {

engine::Routine Recorded::execute() {
    const std::string name = message->EntityName.value_or("");
    // Noted before the wait, so a held command counts as played while it is still running. It
    // checks `Released` again each frame.
    ConsumerTest::Log().played.push_back(name);
    while (name.starts_with("hold") && !ConsumerTest::Log().Released) co_yield engine::NextFrame;
}

ConsumerTest::ConsumerTest() {
    match::MessageCommands::Register<Recorded, net::EntityIntroduced>(true);
    Scan();
    messages = Add<match::SimpleGameMessageQueue>();
    messages->Observe(game);
}

void ConsumerTest::AddConsumer() {
    // Both components sit on this one object, with the command queue added before the consumer.
    const engine::Ref<engine::SceneObject> object = NewObject("Match");
    commandQueue = object->AddComponent<match::MatchCommandQueue>();
    consumer = object->AddComponent<match::WuxMatchMessageConsumer>();
}

PlayLog& ConsumerTest::Log() {
    // Kept among the engine's globals, which the test program resets after each test, so names do
    // not carry over.
    return engine::Global<PlayLog>::Get();
}

std::shared_ptr<net::EntityIntroduced> ConsumerTest::introduction(const std::string& name) const {
    auto message = ofGame<net::EntityIntroduced>();
    message->EntityName = name;
    return message;
}

std::shared_ptr<net::SequenceMessage> ConsumerTest::loose(std::shared_ptr<net::IGameMessage> message) const {
    // No sequence id in the envelope is what makes a message loose.
    return std::make_shared<net::SequenceMessage>(std::nullopt, std::move(message));
}

std::shared_ptr<net::SequenceMessage> ConsumerTest::in(const core::SequenceID& id,
                                                       std::shared_ptr<net::IGameMessage> message) const {
    return std::make_shared<net::SequenceMessage>(id, std::move(message));
}

std::shared_ptr<net::SequenceMessage> ConsumerTest::start(const core::SequenceID& id, const std::string& name) const {
    auto message = ofGame<net::StartSequence>();
    message->SequenceID = id;
    message->Name = name;
    // The start travels loose and names its sequence only in its body, whereas `stop` carries the
    // id in the envelope as well.
    return loose(message);
}

std::shared_ptr<net::SequenceMessage> ConsumerTest::stop(const core::SequenceID& id) const {
    auto message = ofGame<net::StopSequence>();
    message->SequenceID = id;
    return in(id, message);
}

std::shared_ptr<net::SerializedGameState> ConsumerTest::state() const {
    return ofGame<net::SerializedGameState>();
}

}  // namespace kvr::testing
