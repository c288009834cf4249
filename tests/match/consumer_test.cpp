/*
 * Tests the way of a game message from the queue through the consumer into commands. The message
 * queue keeps what belongs to the observed match, the consumer takes messages from it in order and
 * turns them into commands, and the command queue runs those one at a time unless a pauser holds
 * it. Most tests enqueue messages, step a few frames, and compare what was played with what still
 * waits in either queue.
 */
#include <gmock/gmock.h>

#include "commands/blocks/leaves.h"
#include "engine/assets/scenes.h"
#include "match/model/game_ended.h"
#include "match/sequence/sequence_commands.h"
#include "net/selection/selection_messages.h"
#include "support/core/thrown.h"
#include "support/logged.h"
#include "support/match/consumer_test.h"
#include "support/match/selection_test.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Tests on this fixture start with a consumer in the scene; those directly on ConsumerTest have
// none until they add it.
class Consumer : public ConsumerTest {
protected:
    Consumer() { AddConsumer(); }

    void enqueue(std::initializer_list<GameMessagePtr> queued) {
        for (const GameMessagePtr& message : queued) messages->Enqueue(message);
    }
};

// The first Step lets the consumer initialize before anything arrives, so the second alone has to
// play all the messages.
TEST_F(Consumer, PlaysEveryMessageThatDoesNotBlockInTheFrameInWhichItArrives) {
    Step();
    ASSERT_TRUE(consumer->Initialized());
    enqueue({opening(), loose(introduction("a")), loose(introduction("b"))});
    Step();
    EXPECT_THAT(Played(), ElementsAre("a", "b"));
    EXPECT_EQ(messages->Count(), 0);
}

// "hold" does not finish until Released is set. By then the sequence's own messages have left the
// game message queue, so the one that is counted there is "after".
TEST_F(Consumer, HoldsLaterMessagesWhileASequenceRuns) {
    const core::SequenceID turn = core::SequenceID::New();
    enqueue({opening(), start(turn, "Turn"), in(turn, introduction("hold")), in(turn, introduction("x")), stop(turn),
             loose(introduction("after"))});
    Step(3);
    EXPECT_THAT(Played(), ElementsAre("hold"));
    EXPECT_EQ(messages->Count(), 1) << "the message behind waits in the game message queue";

    Log().Released = true;
    Step(2);
    EXPECT_THAT(Played(), ElementsAre("hold", "x", "after"));
}

// GameEnded is sent without a sequence envelope, which the consumer refuses once the match is
// open. Three frames and one log entry show that it does not try again.
TEST_F(Consumer, AnErrorOfAQueueIsLoggedAndEndsTheConsumer) {
    enqueue({opening(), ofGame<GameEnded>(), loose(introduction("next"))});
    Step(3);
    EXPECT_EQ(Logged::Take("Expected a SequenceMessage but got a GameEnded instead."), 1);
    EXPECT_THAT(Played(), IsEmpty());
    EXPECT_EQ(messages->Count(), 1) << "nothing behind the refused message is consumed";
}

// Both kinds of early message are dropped with a log line of their own, one for the enveloped and
// one for the bare message. Neither is kept for later: after the opening only "late" plays.
TEST_F(Consumer, SkipsEverythingBeforeTheFirstGameState) {
    enqueue({loose(introduction("early")), introduction("bare"), opening(), loose(introduction("late"))});
    Step();
    EXPECT_EQ(
        Logged::Take("non-SequenceMessage GameMessage while Tempra is not initialized: Skipping EntityIntroduced"), 1);
    EXPECT_EQ(Logged::Take("Tempra is not initialized: Skipping EntityIntroduced"), 1);
    EXPECT_THAT(Played(), ElementsAre("late"));
}

TEST_F(Consumer, PlaysAnOfferInASequenceAsNothing) {
    // Makes the protected factory method callable, so that its commands can be run without a queue
    // or a scene.
    class Exposed : public WuxMatchMessageConsumer {
    public:
        using WuxMatchMessageConsumer::createSequenceFactory;
    };
    Exposed exposed;
    const std::shared_ptr<SequenceCommandFactory> factory = exposed.createSequenceFactory();
    auto offer = ofGame<net::SelectionMessage>();
    const commands::CommandPtr command = factory->GetCommand(SequenceElement(GameMessagePtr(offer)));
    // Both the offer and its end must give a command that completes and leaves no trace in the
    // played list.
    ASSERT_TRUE(RunToEnd(command));
    auto finished = ofGame<net::SelectionFinished>();
    ASSERT_TRUE(RunToEnd(factory->GetCommand(SequenceElement(GameMessagePtr(finished)))));
    EXPECT_THAT(Played(), IsEmpty());
}

class Offers : public Consumer {
protected:
    Offers() {
        selection = Add<Selection>();
        Add<WrittenAnswers>();
    }

    // Makes a new message at each call, so tests can tell two offers apart by pointer. It needs
    // the id of this match, because the message queue throws on a missing id and drops a foreign
    // one.
    std::shared_ptr<net::SelectionMessage> offer() const {
        auto made = SelectionTest::Read("SelectionWithTargetsRequired",
                                        R"({"counter":4,"targetMap":{#1:[]},"forced":false,"targetType":"Play"})");
        made->gameID = game;
        return made;
    }

    engine::Ref<Selection> selection;
};

// An offer opens and lets the next message play in the same frame, with no answer given. A second
// offer while one is open takes longer: one frame closes the first, a later one opens the second,
// and the messages behind it wait for that.
TEST_F(Offers, OpenAndEndOnTheMatchsSelectionWithoutHoldingTheMatchForTheAnswer) {
    const auto first = offer();
    enqueue({opening(), loose(first), loose(introduction("while open"))});
    Step();
    EXPECT_EQ(selection->OfferMessage(), first);
    EXPECT_TRUE(selection->CurrentOffer());
    EXPECT_THAT(Played(), ElementsAre("while open"));

    const auto second = offer();
    enqueue({loose(second), loose(introduction("after the second"))});
    Step();
    EXPECT_FALSE(selection->CurrentOffer()) << "the first closes a frame before the second opens";
    EXPECT_THAT(Played(), ElementsAre("while open"));
    // Bounded to three frames, so a second offer that never opens fails here instead of stepping
    // on for ever.
    EXPECT_TRUE(StepUntil([&] { return Played().size() == 2; }, 3 * FrameSeconds));
    EXPECT_EQ(selection->OfferMessage(), second);
    EXPECT_TRUE(selection->CurrentOffer());

    enqueue({loose(ofGame<net::SelectionFinished>()), loose(introduction("closed"))});
    Step();
    EXPECT_FALSE(selection->CurrentOffer());
    EXPECT_THAT(Played(), ElementsAre("while open", "after the second", "closed"));
}

/// Plays "Named" sequences by remembering that it did.
class NamedSequences : public SequenceCommands {
protected:
    // Notes the name when the command is created, not when it runs, and leaves the building to the
    // base class. That is why "sequence Named" comes before "inside".
    SequenceCommandPtr create(std::optional<core::SequenceID> id, const std::string& name,
                              std::vector<commands::CommandPtr> children, bool isRoot) override {
        if (name == "Named") ConsumerTest::Log().played.push_back("sequence " + name);
        return SequenceCommands::create(id, name, std::move(children), isRoot);
    }
};

// The parser is installed after the fixture has added the consumer but before its first frame, and
// that is still early enough to be used.
TEST_F(Consumer, TakesItsSequenceNamesFromTheParserThatALibraryInstalled) {
    WuxMatchMessageConsumer::SetDefaultSequencesParser([] { return std::make_shared<NamedSequences>(); });
    const core::SequenceID named = core::SequenceID::New();
    enqueue({opening(), start(named, "Named"), in(named, introduction("inside")), stop(named)});
    Step();
    EXPECT_THAT(Played(), ElementsAre("sequence Named", "inside"));
}

// No frame passes between the enqueues and TerminateEarly, so all four messages are still waiting.
// The two ends stay in their order and the rest goes. The command queue loses the two that wait
// but not the one that is running, which never completes by itself.
TEST_F(Consumer, TerminatingEarlyKeepsOnlyTheEndOfTheGameAndDropsWaitingCommands) {
    Step();
    const auto end1 = ofGame<GameEnded>();
    const auto end2 = ofGame<GameEnded>();
    enqueue({loose(introduction("a")), end1, ofGame<net::EntityMoved>(), end2});
    const commands::CommandPtr running = commands::Until([] { return false; });
    commandQueue->Enqueue(running);
    commandQueue->Enqueue(commands::Noop());
    commandQueue->Enqueue(commands::Noop());

    consumer->TerminateEarly();
    EXPECT_THAT(messages->Queue(), ElementsAre(GameMessagePtr(end1), GameMessagePtr(end2)));
    EXPECT_THAT(commandQueue->Queue(), IsEmpty());
    EXPECT_EQ(commandQueue->CurrentCommand(), running);
}

// The consumer looks for the queue on its own object. Without one it logs a single error that
// names the object.
TEST_F(Consumer, NeedsAMatchCommandQueueOnItsObject) {
    NewObject("Lone")->AddComponent<WuxMatchMessageConsumer>();
    Step();
    EXPECT_EQ(Logged::Take("Could not find MatchCommandQueue on Lone"), 1);
}

class GameMessages : public ConsumerTest {};

// A message of another match is dropped silently, while one without any id is an error and throws.
TEST_F(GameMessages, KeepOnlyTheObservedMatch) {
    messages->Enqueue(introduction("kept"));
    auto other = introduction("other");
    other->gameID = core::GameID::New();
    messages->Enqueue(other);
    EXPECT_EQ(messages->Count(), 1);
    EXPECT_TRUE(messages->Initialized());

    auto stray = std::make_shared<net::EntityIntroduced>();
    EXPECT_THAT([&] { messages->Enqueue(stray); },
                Fails<engine::InvalidOperationException>("GameID is null: EntityIntroduced"));
}

// Finding the match that is already observed leaves its messages alone. A new id empties the queue
// and is observed from then on, so introduction, which still carries the old id, adds nothing.
TEST_F(GameMessages, AFoundMatchReplacesAnotherAndKeepsItsOwnQueue) {
    messages->Enqueue(introduction("kept"));
    net::MatchFound found;
    found.GameID = game;
    messages->MatchFound(found);
    EXPECT_EQ(messages->Count(), 1);

    found.GameID = core::GameID::New();
    messages->MatchFound(found);
    EXPECT_EQ(messages->Count(), 0);
    EXPECT_EQ(messages->GameID, found.GameID);
    messages->Enqueue(introduction("old game"));
    EXPECT_EQ(messages->Count(), 0);
}

// A bare GameEnded does not set the flag; the same message inside an envelope does. Observing
// again clears it, even with the same id.
TEST_F(GameMessages, AnEditionsGameEndIsNoticedInsideItsEnvelopeUntilTheQueueIsCleared) {
    class Ending : public SimpleGameMessageQueue {
    protected:
        bool isGameEndMessage(const net::IGameMessage& message) const override {
            return dynamic_cast<const GameEnded*>(&message) != nullptr;
        }
    };
    const engine::Ref<Ending> ending = NewObject()->AddComponent<Ending>();
    ending->Observe(game);
    ending->Enqueue(ofGame<GameEnded>());
    EXPECT_FALSE(ending->GameCompletedRcvd) << "only the envelope's content counts";
    ending->Enqueue(loose(ofGame<GameEnded>()));
    EXPECT_TRUE(ending->GameCompletedRcvd);
    ending->Observe(game);
    EXPECT_FALSE(ending->GameCompletedRcvd);

    messages->Enqueue(loose(ofGame<GameEnded>()));
    EXPECT_FALSE(messages->GameCompletedRcvd) << "the framework counts nothing as the end";
}

// Both objects must outlive the scene change, or the waiting messages would be lost with the old
// scene.
TEST_F(GameMessages, AMatchFoundInTheMenusIsPlayedByTheConsumerOfTheMatchScene) {
    messages->sceneObject().KeepAcrossScenes();
    executor->sceneObject().KeepAcrossScenes();
    net::MatchFound found;
    // game is changed as well because the helpers below stamp their messages with it; with the old
    // id the queue would drop them.
    found.GameID = game = core::GameID::New();
    messages->MatchFound(found);
    messages->Enqueue(opening());
    messages->Enqueue(loose(introduction("first")));

    WriteAsset("scenes/Match.json", R"({"children": [{"name": "Match", "MatchCommandQueue": {},
                                                      "WuxMatchMessageConsumer": {}}]})");
    engine::Scenes::Load("Match");
    Step(2);
    EXPECT_THAT(Played(), ElementsAre("first"));
}

/// Pauses the queue while its flag is set.
class Pauser : public engine::Component, public IPauseCommandQueue {
public:
    bool PauseDequeue() const override { return paused; }
    // Starts as true, so a pauser holds the queue from the moment it is registered.
    bool paused = true;
};

class MatchCommands : public ConsumerTest {
protected:
    MatchCommands() { AddConsumer(); }

    /// A command that is running, and one that waits behind it.
    commands::CommandPtr queueTwo() {
        // The counter is shared with the lambda because it must outlive this call. The condition
        // is false at its first check (1 > 1) and true at its second (2 > 1), so the first command
        // ends by itself and only a pauser can then keep the next one waiting.
        auto steps = std::make_shared<int>(0);
        commandQueue->Enqueue(commands::Until([steps] { return ++*steps > 1; }));
        commands::CommandPtr next = commands::Noop();
        commandQueue->Enqueue(next);
        return next;
    }

    engine::Ref<Pauser> pauser = NewObject()->AddComponent<Pauser>();
};

// Three frames are enough for the first command to end, so it is the pauser that holds the second.
// Registering it twice changes nothing: clearing its flag once lets the queue go on within a
// frame.
TEST_F(MatchCommands, AHeldPauserKeepsTheNextCommandWaitingUntilItLetsGo) {
    commandQueue->Register(*pauser);
    commandQueue->Register(*pauser);
    const commands::CommandPtr next = queueTwo();
    Step(3);
    EXPECT_FALSE(next->Started());
    pauser->paused = false;
    Step();
    EXPECT_TRUE(next->Completed());
}

// The flag stays true throughout, so the queue moves on only because the pauser was unregistered,
// and later because its object was destroyed while still registered.
TEST_F(MatchCommands, AnUnregisteredOrDestroyedPauserHoldsNothing) {
    commandQueue->Register(*pauser);
    commandQueue->Unregister(*pauser);
    EXPECT_TRUE(StepUntil([next = queueTwo()] { return next->Completed(); }, 1));

    commandQueue->Register(*pauser);
    const commands::CommandPtr next = queueTwo();
    Step(2);
    EXPECT_FALSE(next->Started());
    engine::Destroy(pauser->sceneObject());
    EXPECT_TRUE(StepUntil([&] { return next->Completed(); }, 1));
}

/// A pauser that is no tracked object: its memory is the test's own.
struct PlainPauser : IPauseCommandQueue {
    // Never lets go by itself, so the queue can only be freed by unregistering it or by its end.
    bool PauseDequeue() const override { return true; }
};

TEST_F(MatchCommands, APlainPauserHoldsTheQueueUntilItIsUnregisteredOrGone) {
    auto plain = std::make_unique<PlainPauser>();
    commandQueue->Register(*plain);
    commandQueue->Register(*plain);
    commands::CommandPtr next = queueTwo();
    Step(3);
    EXPECT_FALSE(next->Started());
    commandQueue->Unregister(*plain);
    EXPECT_TRUE(StepUntil([&] { return next->Completed(); }, 1)) << "registered once however often it was added";

    commandQueue->Register(*plain);
    next = queueTwo();
    Step(2);
    EXPECT_FALSE(next->Started());
    // Destroyed while still registered: the queue has to notice this and go on without asking it
    // again.
    plain.reset();
    EXPECT_TRUE(StepUntil([&] { return next->Completed(); }, 1));
}

// The predicate picks what stays, not what goes: of the four waiting commands it matches the
// second and the fourth, and those two remain. The endless command in front keeps all four
// waiting.
TEST_F(MatchCommands, RemoveWhereKeepsTheChosenWaitingCommandsInOrder) {
    commandQueue->Enqueue(commands::Until([] { return false; }));
    std::vector<commands::CommandPtr> waiting;
    for (int i = 0; i < 4; ++i) {
        waiting.push_back(commands::Noop());
        commandQueue->Enqueue(waiting.back());
    }
    commandQueue->RemoveWhere(
        [&](const commands::CommandPtr& command) { return command == waiting[1] || command == waiting[3]; });
    EXPECT_THAT(commandQueue->Queue(), ElementsAre(waiting[1], waiting[3]));
}

}  // namespace
}  // namespace kvr::match
