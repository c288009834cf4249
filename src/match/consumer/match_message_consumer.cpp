/*
 * Takes messages off the scene's queue one at a time, hands each to the pipeline and steps the
 * routine that comes back until it ends. OnStart launches the loop, and the loop's first act is to
 * build the queues and the pipeline, so those members are unset before that. The active routine is
 * what ties the loop to its stepping: while one is set, no further message is dequeued. The
 * factory methods run during the build, so a parser maker must be installed before then to have an
 * effect.
 */
#include "match/consumer/match_message_consumer.h"

#include "engine/base/exceptions.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "match/commands/message_commands.h"
#include "match/consumer/selection_factory.h"
#include "match/model/game_ended.h"
#include "net/records/entity_messages.h"
#include "net/selection/selection_messages.h"

namespace kvr::match {

namespace {

struct DefaultSequencesParser {
    WuxMatchMessageConsumer::SequencesParserMaker maker;
};

bool isIgnored(const net::Payload& message) {
    const engine::TypeInfo& type = *message.Get().type;
    // IsA lets a type derived from an ignored one count as ignored too.
    return std::ranges::any_of(WuxMatchMessageConsumer::IgnoredTypes(),
                               [&](const engine::TypeInfo* ignored) { return type.IsA(*ignored); });
}

}  // namespace

void WuxMatchMessageConsumer::Describe(engine::Type<WuxMatchMessageConsumer>& type) {
    type.Base<engine::Component>().Named("kvr.core.match.WuxMatchMessageConsumer");
}

void WuxMatchMessageConsumer::SetDefaultSequencesParser(SequencesParserMaker maker) {
    engine::Global<DefaultSequencesParser>::Get().maker = std::move(maker);
}

const std::vector<const engine::TypeInfo*>& WuxMatchMessageConsumer::IgnoredTypes() {
    static const std::vector<const engine::TypeInfo*> types = {&engine::TypeOf<net::SelectionMessage>(),
                                                               &engine::TypeOf<net::SelectionFinished>()};
    return types;
}

void WuxMatchMessageConsumer::TerminateEarly() {
    // Either queue may still be unset here, since both are found only when the consume routine
    // builds.
    if (messageQueue) {
        messageQueue->RemoveWhere(
            [](const GameMessagePtr& message) { return std::dynamic_pointer_cast<GameEnded>(message) != nullptr; });
    }
    // The predicate names what to keep, so a constant false drops every waiting command.
    if (commandQueue) commandQueue->RemoveWhere([](const commands::CommandPtr&) { return false; });
}

void WuxMatchMessageConsumer::OnStart() {
    StartRoutine(consume());
}

std::shared_ptr<Entities> WuxMatchMessageConsumer::converter(const net::SerializedGameState& /*state*/) {
    throw engine::NotImplementedException("Please override and provide an Entities subclass converter.");
}

std::shared_ptr<SequenceCommandFactory> WuxMatchMessageConsumer::createSequenceFactory() {
    auto messages = std::make_shared<MessageCommands>(isIgnored);
    auto factory = std::make_shared<SequenceCommandFactory>(createSequencesParser(), std::move(messages));
    factory->WarnOnCollapse = false;
    factory->WarnOnGenericSequence = false;
    return factory;
}

std::shared_ptr<ISequenceToCommandFactory> WuxMatchMessageConsumer::createSequencesParser() {
    const SequencesParserMaker& maker = engine::Global<DefaultSequencesParser>::Get().maker;
    if (maker) return maker();
    return std::make_shared<SequenceCommands>();
}

void WuxMatchMessageConsumer::build() {
    messageQueue = SimpleGameMessageQueue::Find();
    commandQueue = GetComponent<MatchCommandQueue>();
    // The queue must sit on this same object. Throwing here leaves the consumer uninitialized and
    // ends the consume routine before it takes a message.
    if (!commandQueue) throw engine::InvalidOperationException("Could not find MatchCommandQueue on " + Name());
    executor = commands::CommandExecutor::Find();

    SelectionModel = std::make_shared<NoopTimelineMatchData>();
    tempraBlock = std::make_shared<TempraRules>();
    sequenceQueue = std::make_shared<SequenceQueue>(
        createSequenceFactory(), commandQueue, tempraBlock,
        std::vector{&engine::TypeOf<net::SerializedGameState>(), &engine::TypeOf<net::IdleResignFromGame>()});
    auto selectionQueue = std::make_shared<SelectionQueue>(SelectionModel, executor, SelectionFactory::Instance());
    // The selection queue is handed over entirely, while the sequence queue is shared, because
    // Sequences() goes on returning it.
    pipeline = std::make_shared<Tempra>(std::vector<TempraQueuePtr>{std::move(selectionQueue), sequenceQueue});
    // Set last, so that whoever sees Initialized() true also finds the pipeline and the sequence
    // queue in place.
    initialized = true;
}

engine::Routine WuxMatchMessageConsumer::consume() {
    build();
    while (running) {
        if (activeRoutine) {
            // A finished routine yields nothing, so the loop goes straight on to the next message.
            // Three messages whose routines end on their first step are all played within one
            // frame.
            if (stepActiveRoutine()) co_yield activeRoutine->Current();
            continue;
        }
        // An empty queue and a null message are treated alike: the loop waits a frame and looks
        // again.
        const GameMessagePtr message = messageQueue->Count() > 0 ? messageQueue->Dequeue() : nullptr;
        if (!message) {
            co_yield engine::NextFrame;
            continue;
        }
        activeRoutine = pipeline->Enqueue(message);
    }
}

bool WuxMatchMessageConsumer::stepActiveRoutine() {
    // An error that a queue raises goes on through this routine, which the engine logs and ends: no later message is
    // played on a mirror that missed this one.
    if (activeRoutine->MoveNext()) return true;
    activeRoutine = nullptr;
    return false;
}

}  // namespace kvr::match
