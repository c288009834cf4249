/*
 * Checks how game messages travel through Tempra, a chain of stages that each message passes in
 * order, and what the stages make of them. A stage can block, which holds the message back from
 * the next one, or refuse it with an error. SequenceQueue turns messages into queued commands, and
 * SelectionQueue holds the chain while an offer's command runs. Both the chain and the timeline
 * model must see a game state before they take ordinary messages. The last part follows messages
 * from the session into a store that is keyed by match.
 */
#include <gmock/gmock.h>

#include "commands/blocks/leaves.h"
#include "data/attributes/rv_attributes.h"
#include "match/commands/message_commands.h"
#include "match/model/game_ended.h"
#include "match/pipeline/game_message_listener.h"
#include "match/pipeline/selection_queue.h"
#include "match/pipeline/sequence_queue.h"
#include "match/pipeline/timeline_match_data.h"
#include "net/records/serialized_game_state.h"
#include "support/core/thrown.h"
#include "support/logged.h"
#include "support/match/consumer_test.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A stage that keeps what reaches it and never blocks.
struct Kept : ITempraExecutionQueue {
    bool Blocking() const override { return false; }
    void Enqueue(const GameMessagePtr& message, core::ErrorInfo& error) override {
        // The error is an out parameter that may still hold an earlier result, so success has to
        // be written as well.
        error = core::ErrorInfo::NONE;
        messages.push_back(message);
    }
    std::vector<GameMessagePtr> messages;
};

/// Opens and ends offers with commands that last a few frames, and keeps them.
struct Offers : ISelectionCommandParser {
    commands::CommandPtr GetCommand(const std::shared_ptr<net::SelectionMessage>&) override { return lasting(); }
    commands::CommandPtr GetCommand(const std::shared_ptr<net::SelectionFinished>&) override { return lasting(); }
    // The counter is shared with the lambda because it must outlive this call. The checks count 1,
    // 2, 3, so the command completes at the third one and is still running after a single step.
    commands::CommandPtr lasting() {
        auto steps = std::make_shared<int>(0);
        made.push_back(commands::Until([steps] { return ++*steps > 2; }));
        return made.back();
    }
    std::vector<commands::CommandPtr> made;
};

class Pipeline : public ConsumerTest {
protected:
    int code(const core::ErrorInfo& error) const { return error.Code; }
    // Reads the text by throwing the stored exception again. The error must hold one, since
    // rethrowing an empty exception pointer is undefined, and only types derived from
    // std::exception are turned into text.
    static std::string textOf(const core::ErrorInfo& error) {
        try {
            std::rethrow_exception(error.Exception);
        } catch (const std::exception& exception) {
            return exception.what();
        }
    }

    // Builds a queue on the fixture's own command queue, so that a test can hold up or clear what
    // the sequences wait for. The listed types may arrive bare; other messages need a
    // SequenceMessage around them.
    std::shared_ptr<SequenceQueue> sequenceQueue(std::vector<const engine::TypeInfo*> autoSequenced = {
                                                     &engine::TypeOf<net::SerializedGameState>(),
                                                     &engine::TypeOf<net::IdleResignFromGame>()}) {
        auto factory = std::make_shared<SequenceCommandFactory>(std::make_shared<SequenceCommands>(),
                                                                std::make_shared<MessageCommands>());
        return std::make_shared<SequenceQueue>(factory, queue, std::make_shared<TempraRules>(),
                                               std::move(autoSequenced));
    }

    std::shared_ptr<Offers> offers = std::make_shared<Offers>();
};

TEST_F(Pipeline, LetsNothingPassBeforeTheFirstGameStateInItsEnvelope) {
    auto kept = std::make_shared<Kept>();
    Tempra tempra({kept});
    const core::SequenceID opened = core::SequenceID::New();
    EXPECT_FALSE(tempra.Enqueue(introduction("bare")));
    // Even a game state is skipped when it comes bare, with a log text that differs from that for
    // other messages.
    EXPECT_FALSE(tempra.Enqueue(state()));
    EXPECT_EQ(Logged::Take("Recieved a non-SequenceMessage GameMessage while Tempra is not initialized: Skipping "
                           "EntityIntroduced"),
              1);
    EXPECT_EQ(Logged::Take("Skipping SerializedGameState"), 1);
    // Inside an envelope the message gets past the first check, but it is no game state and so is
    // still skipped.
    EXPECT_FALSE(tempra.Enqueue(loose(introduction("early"))));
    EXPECT_EQ(Logged::Take("Tempra is not initialized: Skipping EntityIntroduced"), 1);

    const engine::SequencePtr started = tempra.Enqueue(start(opened, "SerializedGameStateSequence"));
    ASSERT_TRUE(started);
    // The start of the sequence is let through but does not initialize Tempra; that takes the
    // state sent under the same sequence ID.
    EXPECT_FALSE(tempra.Initialized());
    EXPECT_FALSE(started->MoveNext()) << "a stage that does not block lets the message through in one step";
    ASSERT_TRUE(tempra.Enqueue(in(opened, state())));
    // Initialization happens in the Enqueue call itself, since the returned routine has not been
    // stepped here.
    EXPECT_TRUE(tempra.Initialized());
    EXPECT_TRUE(tempra.Enqueue(introduction("bare")));
    EXPECT_TRUE(tempra.Process(introduction("bare")));
    // The one message is the sequence start. The later calls only made routines and commands,
    // which carry nothing until they are run.
    EXPECT_EQ(kept->messages.size(), 1U) << "only the routine that was stepped has carried its message";
}

TEST_F(Pipeline, TheSequenceQueueWrapsOnlyItsAutoSequencedTypes) {
    const auto sequences = sequenceQueue();
    std::vector<std::string> generated;
    // Both watchers subscribe before the first message, as they keep only what is raised while
    // they listen.
    const engine::Subscription heard = sequences->SequenceGenerated.Subscribe(
        [&](const SequenceElement& element) { generated.push_back(MessageTypeName(element.AsMessage())); });
    commands::CommandPtr made;
    const engine::Subscription told = sequences->CommandGenerated.Subscribe(
        [&](const SequenceElement&, const commands::CommandPtr& command) { made = command; });
    core::ErrorInfo error;
    sequences->Enqueue(state(), error);
    EXPECT_TRUE(error.Succeeded());
    EXPECT_TRUE(made && made == sequences->Blocker()) << "the watcher is told the very command that is queued";
    sequences->Enqueue(ofGame<net::IdleResignFromGame>(), error);
    EXPECT_TRUE(error.Succeeded());
    EXPECT_THAT(generated, ElementsAre("SerializedGameState", "IdleResignFromGame"));

    // An introduction is not among the listed types. The overload with an error argument reports
    // the refusal there, while the one without it throws the same text.
    sequences->Enqueue(introduction("bare"), error);
    EXPECT_EQ(code(error), core::MatchErrors::SEQUENCE_COULD_NOT_BE_PARSED);
    EXPECT_EQ(textOf(error), "Expected a SequenceMessage but got a EntityIntroduced instead.");
    EXPECT_THAT(
        [&] { sequences->Enqueue(introduction("bare")); },
        Fails<engine::InvalidOperationException>("Expected a SequenceMessage but got a EntityIntroduced instead."));
    // The two refused messages raised no SequenceGenerated, so the count stays at the two accepted
    // ones.
    EXPECT_EQ(generated.size(), 2U);

    // A type stands for the types built on it too.
    sequenceQueue({&engine::TypeOf<net::GameMessage>()})->Enqueue(introduction("bare"), error);
    EXPECT_TRUE(error.Succeeded());
}

TEST_F(Pipeline, ASequenceBlocksUntilItsCommandHasLeftTheQueue) {
    const auto sequences = sequenceQueue();
    // This command never completes, so whatever is queued behind it cannot run and the sequence
    // stays in the queue.
    queue->Enqueue(commands::Until([] { return false; }));
    sequences->Enqueue(loose(introduction("waits")));
    EXPECT_TRUE(sequences->Blocking());
    EXPECT_THAT([&] { sequences->Enqueue(loose(introduction("second"))); },
                Fails<engine::InvalidOperationException>("Queue is locked."));
    // Clearing takes the sequence's command out without running it. Leaving the queue is enough to
    // end the block; completion is not needed.
    queue->Clear();
    EXPECT_FALSE(sequences->Blocking());
    sequences->Enqueue(loose(introduction("next")));
}

TEST_F(Pipeline, AnOfferHoldsThePipelineUntilItsCommandHasCompleted) {
    auto kept = std::make_shared<Kept>();
    auto selections = std::make_shared<SelectionQueue>(std::make_shared<NoopTimelineMatchData>(), executor, offers);
    // The order matters: kept comes second and sees a message only when the selection stage has
    // let it go.
    Tempra tempra({selections, kept});
    // The opening has to run to its end first, since Tempra skips ordinary messages until it is
    // initialized.
    ASSERT_TRUE(RunToEnd(tempra.Enqueue(opening())));
    // One message is bare and the other is in an envelope, so both forms are shown to open a
    // command.
    for (const GameMessagePtr& message :
         {GameMessagePtr(ofGame<net::SelectionMessage>()), GameMessagePtr(loose(ofGame<net::SelectionFinished>()))}) {
        const commands::FailablePtr carried = tempra.Process(message);
        const engine::RoutineHandle running = executor->Execute(carried);
        // One step is too few for the offer's command, which needs three checks, so the message
        // must still be held.
        Step();
        EXPECT_THAT(kept->messages, ::testing::Not(::testing::Contains(message)));
        const auto meanwhile = introduction("meanwhile");
        // Enqueueing straight into the blocked stage throws, and the text names both the command
        // that locks it and the message that was refused.
        EXPECT_THAT(
            [&] { selections->Enqueue(meanwhile); },
            Fails<engine::InvalidOperationException>("Selection queue is locked by " + offers->made.back()->ToString() +
                                                     ", cannot enqueue " + MessageText(meanwhile) + "."));
        ASSERT_TRUE(StepUntil([&] { return running->IsDone(); }, 1));
        EXPECT_TRUE(offers->made.back()->Completed());
        EXPECT_EQ(kept->messages.back(), message);
    }
    EXPECT_EQ(offers->made.size(), 2U);
    selections->Enqueue(loose(introduction("neither")));
    EXPECT_FALSE(selections->Blocker()) << "any other message clears the blocker";
}

TEST_F(Pipeline, AnUninitializedSelectionModelWaitsForTheGameState) {
    // The model starts without a state, and the generator is what will build its entities when one
    // arrives.
    auto model = std::make_shared<TrueTimelineMatchData>(
        [](const net::SerializedGameState&) -> std::shared_ptr<Entities> {
            return std::make_shared<SimpleEntities>(std::vector<core::AccountID>{}, nullptr);
        },
        std::nullopt);
    SelectionQueue selections(model, executor, offers);
    const core::SequenceID opened = core::SequenceID::New();
    core::ErrorInfo error;
    // The start of a game state sequence is the one kind of start accepted here; a StartTurn is
    // refused and its error names the sequence, not the message type.
    selections.Enqueue(start(opened, "SerializedGameStateSequence"), error);
    EXPECT_TRUE(error.Succeeded());
    selections.Enqueue(start(opened, "StartTurn"), error);
    EXPECT_EQ(textOf(error), "SerializedGameState expected. Got 'StartTurn' instead.");
    selections.Enqueue(ofGame<net::SelectionMessage>(), error);
    EXPECT_EQ(code(error), core::MatchErrors::SEQUENCE_COULD_NOT_BE_PARSED);
    EXPECT_EQ(textOf(error), "SerializedGameState expected. Got 'SelectionMessage' instead.");
    // The refused selection never reached the parser, so no command was made for it.
    EXPECT_THAT(offers->made, IsEmpty());

    // The stage hands the state on to the model. From then on the same kind of selection that was
    // refused above is accepted.
    selections.Enqueue(in(opened, state()), error);
    EXPECT_TRUE(model->Initialized());
    selections.Enqueue(ofGame<net::SelectionMessage>(), error);
    EXPECT_TRUE(error.Succeeded());
    EXPECT_EQ(offers->made.size(), 1U);
}

TEST_F(Pipeline, AFailedStageEndsTheEnqueueCommandWithItsError) {
    // The sequence queue stands first and is the stage that refuses: GameEnded is neither in an
    // envelope nor one of the listed types.
    Tempra tempra({sequenceQueue(), std::make_shared<Kept>()});
    ASSERT_TRUE(RunToEnd(tempra.Process(opening())));
    const commands::FailableCommandPtr refused = tempra.Process(ofGame<GameEnded>());
    // A refusal still lets the command run to its end, so a caller that waits is not left hanging
    // and finds the failure in Status.
    ASSERT_TRUE(RunToEnd(refused));
    EXPECT_EQ(refused->Status().Code, core::MatchErrors::SEQUENCE_COULD_NOT_BE_PARSED);
    EXPECT_FALSE(std::static_pointer_cast<TempraEnqueueCommand>(refused)->Succeeded());
}

// Each call leaves out one part and gives the others, so the text shows which check was hit.
TEST_F(Pipeline, QueuesRefuseMissingParts) {
    const auto model = std::make_shared<NoopTimelineMatchData>();
    EXPECT_THAT([&] { SelectionQueue(nullptr, executor, offers); },
                Fails<engine::ArgumentNullException>("SelectionModel can't be null."));
    EXPECT_THAT([&] { SelectionQueue(model, nullptr, offers); },
                Fails<engine::ArgumentNullException>("CommandExecutor can't be null."));
    EXPECT_THAT([&] { SelectionQueue(model, executor, nullptr); },
                Fails<engine::ArgumentNullException>("CommandParser can't be null."));
    // The factory itself takes null parts. It serves only as a non-null argument, as no command is
    // asked of it.
    const auto factory = std::make_shared<SequenceCommandFactory>(nullptr, nullptr);
    const auto rules = std::make_shared<TempraRules>();
    EXPECT_THAT([&] { SequenceQueue(nullptr, queue, rules, {}); },
                Fails<engine::ArgumentNullException>("CommandFactory can't be null."));
    EXPECT_THAT([&] { SequenceQueue(factory, nullptr, rules, {}); },
                Fails<engine::ArgumentNullException>("CommandQueue can't be null."));
    EXPECT_THAT([&] { SequenceQueue(factory, queue, nullptr, {}); },
                Fails<engine::ArgumentNullException>("SequenceBlockage can't be null."));
}

class Timeline : public ConsumerTest {
protected:
    // Makes an entity record with its name both as a field and as an attribute. The turn attribute
    // is set only when an account is given, so an entity without it says nothing about the turn.
    static std::shared_ptr<net::SerializedEntity> entity(const core::EntityID& id, const std::string& name,
                                                         std::optional<core::AccountID> onTurn = std::nullopt) {
        auto made = std::make_shared<net::SerializedEntity>();
        made->EntityID = id;
        made->EntityName = name;
        data::MutableAttributes attributes;
        attributes.GetAttribute(data::RVAttributes::Name)->SetValue(std::make_shared<core::LocalizableText>(name));
        if (onTurn) attributes.GetAttribute(data::RVAttributes::CurrentTurnPlayer)->SetValue(onTurn);
        made->Attributes = attributes.AsReadOnly();
        return made;
    }

    // The lambda uses generated, which is declared after model and so is initialized later. That
    // works because the generator needs a game state and runs only from Initialize, when the
    // fixture is complete.
    std::shared_ptr<TrueTimelineMatchData> model = std::make_shared<TrueTimelineMatchData>(
        [this](const net::SerializedGameState& from) -> std::shared_ptr<Entities> {
            ++generated;
            return SimpleEntities::Create(from.PlayerAccounts, *from.Entities, nullptr);
        },
        core::AccountID::New());
    int generated = 0;
    core::EntityID playmat = core::EntityID::New(), deck = core::EntityID::New(), card = core::EntityID::New();
};

TEST_F(Timeline, FollowsTheMirrorFromTheFirstGameStateOn) {
    EXPECT_THAT([&] { model->Apply(*introduction("early")); },
                Fails<engine::InvalidOperationException>("Not Initialized."));

    const core::AccountID starting = core::AccountID::New();
    auto first = state();
    // The tree is a playmat with the deck as its child. The starting account differs from the one
    // the model was built with, so the check below can only pass by reading the playmat.
    first->Entities = entity(playmat, "Playmat", starting);
    auto withDeck = entity(deck, "Deck");
    withDeck->ParentID = playmat;
    first->Entities->Children.push_back(withDeck);
    model->Initialize(*first);
    EXPECT_EQ(model->ActivePlayer, starting) << "the playmat says whose turn it is";
    // A second state is ignored: the generator has run once and is not asked again.
    model->Initialize(*first);
    EXPECT_EQ(generated, 1);

    // The card comes in as bare IDs, then gets its name and attributes, then moves. Each step
    // builds on the one before, as an entity has to be in the mirror before it can be introduced
    // or moved.
    auto added = ofGame<net::EntityAdded>();
    added->EntityID = card;
    added->ParentEntityID = playmat;
    model->Apply(*added);
    auto introduced = ofGame<net::EntityIntroduced>();
    introduced->EntityID = card;
    introduced->EntityName = "Card";
    introduced->AttributeMap = entity(card, "Card")->Attributes.value();
    model->Apply(*introduced);
    EXPECT_TRUE((*model->Entities)[card]->Introduced());
    EXPECT_EQ((*model->Entities)[card]->EntityName(), "Card");
    auto moved = ofGame<net::EntityMoved>();
    moved->EntityID = card;
    moved->DestinationID = deck;
    moved->PositionInParent = 0;
    model->Apply(*moved);
    const core::AccountID next = core::AccountID::New();
    auto active = ofGame<net::ActivePlayerSet>();
    active->AccountID = next;
    model->Apply(*active);
    // Nothing is checked about the shuffle itself; it only has to pass without an error.
    model->Apply(*ofGame<net::Shuffled>());

    EXPECT_EQ((*model->Entities)[card]->Parent(), (*model->Entities)[deck]);
    EXPECT_EQ(model->ActivePlayer, next);
}

TEST_F(Timeline, AGeneratorThatGivesNoMirrorIsRefusedAndAMirrorWithoutPlaymatNamesNoActivePlayer) {
    struct Refused : std::runtime_error {
        Refused() : std::runtime_error("no state") {}
    };
    // Each row makes two tries on one model. A null result uses the generator up, so the second
    // try fails without a call. A mirror makes the second try do nothing. An exception leaves the
    // generator in place, so it is called again and calls reaches 2.
    const struct {
        const char* gives;
        std::function<std::shared_ptr<Entities>()> generate;
        // What each of two tries raises, empty for nothing.
        std::string first, second;
        int calls;
        bool initialized;
    } rows[] = {
        {"nothing", [] { return nullptr; }, "The entities generator gave no entities.",
         "The entities generator is gone.", 1, false},
        {"a mirror without playmat",
         [] { return std::make_shared<SimpleEntities>(std::vector<core::AccountID>{}, nullptr); }, "", "", 1, true},
        {"an error", []() -> std::shared_ptr<Entities> { throw Refused(); }, "no state", "no state", 2, false},
    };
    for (const auto& row : rows) {
        int calls = 0;
        TrueTimelineMatchData made(
            [&](const net::SerializedGameState&) {
                ++calls;
                return row.generate();
            },
            std::nullopt);
        // Turns the outcome into text, with the empty string for success, so that rows which raise
        // and rows which do not share the same checks.
        const auto tryInitialize = [&]() -> std::string {
            try {
                made.Initialize(*state());
                return "";
            } catch (const std::exception& error) {
                return error.what();
            }
        };
        EXPECT_EQ(tryInitialize(), row.first) << row.gives;
        EXPECT_EQ(tryInitialize(), row.second) << row.gives;
        EXPECT_EQ(calls, row.calls) << row.gives;
        EXPECT_EQ(made.Initialized(), row.initialized) << row.gives;
        EXPECT_EQ(made.ActivePlayer, std::nullopt) << row.gives;
    }
}

class Store : public ConsumerTest {};

TEST_F(Store, KeepsTheGameMessagesThatTheSessionHearsByMatch) {
    const auto store = Add<GameMessageQueue>();
    const auto session = Add<net::SessionProvider>();
    // The listener carries what the session dispatches into the store; the test itself enqueues
    // only a null there.
    Add<GameMessageListener>();
    Step();
    auto other = introduction("other");
    other->gameID = core::GameID::New();
    // A game message that names no match belongs to none: it is not kept, and the messages after it still are.
    auto nameless = introduction("nameless");
    nameless->gameID.reset();
    session->DispatchOfflineMessage(nameless);
    // A null message is accepted without an error and leaves the counts as they are.
    store->Enqueue(nullptr);
    session->DispatchOfflineMessage(introduction("mine"));
    session->DispatchOfflineMessage(other);
    session->DispatchOfflineMessage(std::make_shared<net::MatchFound>());
    EXPECT_EQ(store->GetCount(game), 1);
    EXPECT_EQ(store->GetCount(*other->gameID), 1);
    // The nameless message was not filed under the empty ID either, and an ID never seen counts as
    // zero.
    EXPECT_EQ(store->GetCount(core::GameID::Empty()), 0);
    EXPECT_EQ(store->GetCount(core::GameID::New()), 0);
    const auto mine = std::dynamic_pointer_cast<net::EntityIntroduced>(store->Dequeue(game));
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->EntityName, "mine");
    // Taking from a match whose queue has run out gives null.
    EXPECT_FALSE(store->Dequeue(game));
}

}  // namespace
}  // namespace kvr::match
