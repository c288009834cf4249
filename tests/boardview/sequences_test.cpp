/*
 * Plays match messages, written as wire text, against a board of piles and checks both the mirror,
 * which holds the entities, and the views that show them. The fixture wraps a message in an
 * envelope, parses it and queues it; a sequence then runs as a command that updates the mirror
 * first and plays group moves and held effects afterwards. Steps must go on until messages,
 * commands and travelling pieces are all done before places are compared. Later tests leave out
 * the wire and drive the runners, the parser with its factory, and the sequence builder directly.
 * Test commands report through one global journal.
 */
#include <gmock/gmock.h>

#include <set>

#include "boardview/commands/entity_commands.h"
#include "boardview/piles/pile_view.h"
#include "boardview/sequences/sequence_builder.h"
#include "boardview/sequences/sequence_runner.h"
#include "boardview/sequences/zindle_sequences.h"
#include "commands/blocks/leaves.h"
#include "engine/assets/scenes.h"
#include "engine/base/global.h"
#include "match/commands/message_commands.h"
#include "match/consumer/game_message_queue.h"
#include "match/consumer/match_command_queue.h"
#include "match/consumer/match_message_consumer.h"
#include "match/sequence/sequence_command_factory.h"
#include "net/json/json.h"
#include "net/payloads/effects.h"
#include "net/records/entity_messages.h"
#include "support/boardview/board_test.h"

namespace kvr::boardview {
namespace {

using namespace kvr::testing;
using engine::Ref;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// What the test commands saw, in order.
struct Journal {
    std::vector<std::string> lines;
};

void note(std::string line) {
    engine::Global<Journal>::Get().lines.push_back(std::move(line));
}

// Reading empties the journal, so a call returns only what was noted since the one before.
std::vector<std::string> journal() {
    return std::exchange(engine::Global<Journal>::Get().lines, {});
}

/// An effect that the runner holds back: as it plays, it notes its name and, for each pile, how many pieces it shows
/// and how many the mirror holds.
class HeldEffect final : public commands::Command, public IDeferredEffect {
public:
    explicit HeldEffect(std::shared_ptr<net::PlayFXUnit> effect) : name(effect->FX.value_or("")) {}

private:
    // The counts are taken as the effect plays, not when it is made, so a line pictures that
    // moment. "P1=1/0" means that the pile still shows a piece which the mirror has already moved
    // away.
    engine::Routine execute() override {
        std::string counts;
        for (const auto& pile : engine::Scenes::FindComponents<PileView>()) {
            counts += " " + pile->destinationID + "=" + std::to_string(pile->ViewCount()) + "/" +
                      std::to_string(pile->data->Children().Count());
        }
        note(name + counts);
        co_return;
    }

    std::string name;
};

class SequencesTest : public BoardTest {
public:
    SequencesTest() {
        // From here on a PlayFXUnit message becomes a HeldEffect, which makes the moment of its
        // playing visible in the journal.
        match::MessageCommands::Register<HeldEffect, net::PlayFXUnit>();
        Scan();
        messages = Add<match::SimpleGameMessageQueue>();
        messages->Observe(game);
        const Ref<engine::SceneObject> object = NewObject("Match");
        commandQueue = object->AddComponent<match::MatchCommandQueue>();
        object->AddComponent<match::WuxMatchMessageConsumer>();
        Step();
        // An empty game state goes in ahead of the messages that a test sends.
        receive(loose(R"("SerializedGameState",{})"));
    }

    // Pieces are numbered from `first` on: Pile(1, 3, 10) holds 10, 11 and 12.
    Ref<PileView> Pile(int number, int count, int first) {
        return AddPile(number, count, first, "P" + std::to_string(number));
    }
    /// The children of the entity in the mirror, by number.
    std::vector<int> Children(int number) const {
        std::vector<int> found;
        for (const data::EntityPtr& child : (*mirror)[Id(number)]->Children()) {
            // Ids are turned back into numbers by trying 0 to 199. A child numbered higher would
            // be left out without notice, so tests must stay below 200; the deeply nested one goes
            // up to 159.
            for (int i = 0; i < 200; ++i) {
                if (child->EntityID == Id(i)) found.push_back(i);
            }
        }
        return found;
    }
    /// The numbers of the pieces that the pile shows, in its order, where each has landed.
    std::vector<std::string> Shown(const Ref<ContainerView>& pile) const {
        // A call is also a check: it expects the pile's units to be active and to stand where the
        // pile would put them. The figure after the @ is x cut to a whole number. A unit without
        // data is checked but not listed.
        std::vector<std::string> shown;
        for (const auto& unit : pile->Views()) {
            EXPECT_EQ(unit->CurrentPosition(), pile->GetUnitPositionFor(*unit)) << unit->Name();
            EXPECT_TRUE(unit->sceneObject().ActiveSelf()) << unit->Name();
            for (int i = 0; i < 200; ++i) {
                if (unit->data && unit->data->EntityID == Id(i)) {
                    shown.push_back(std::to_string(i) + "@" + std::to_string(static_cast<int>(X(unit))));
                }
            }
        }
        return shown;
    }

    static std::string id(int number) { return "\"" + Id(number).ToString() + "\""; }
    std::string game_() const { return "\"" + game.ToString() + "\""; }
    /// An envelope of the sequence of that number, 0 for none, around a message given as "Name",{fields}.
    std::string in(int sequence, const std::string& message) const {
        // The split is at the first comma, so a message name must not contain one. The game's id
        // goes in front of the fields: substr(1) drops their opening brace and their closing brace
        // is kept. Empty fields need a case of their own, or a comma would stand right before the
        // closing brace.
        const auto comma = message.find(',');
        const std::string fields = message.substr(comma + 1);
        const std::string value = R"({"gameID":)" + game_() + (fields == "{}" ? "}" : "," + fields.substr(1));
        const std::string sequenceID = sequence ? R"("sequenceID":")" + sequenceText(sequence) + "\"," : "";
        return R"({"name":"SequenceMessage","value":{)" + sequenceID + R"("msg":{"name":)" + message.substr(0, comma) +
               R"(,"value":)" + value + "}}}";
    }
    std::string loose(const std::string& message) const { return in(0, message); }
    static std::string sequenceText(int number) {
        // Adding 10 keeps the suffix at two digits, and so the id at its full length, for numbers
        // from 0 to 89.
        return "5e000000-0000-0000-0000-0000000000" + std::to_string(10 + number);
    }
    std::string start(int sequence, const std::string& name) const {
        // The envelope carries the sequence's own id, not that of a parent. Nesting comes from
        // order alone: a sequence that starts before another has stopped lies inside it.
        return in(sequence,
                  R"("StartSequence",{"sequenceID":")" + sequenceText(sequence) + R"(","name":")" + name + R"("})");
    }
    std::string stop(int sequence) const {
        return in(sequence, R"("StopSequence",{"sequenceID":")" + sequenceText(sequence) + R"("})");
    }
    static std::string move(int entity, int destination, int position) {
        return R"("EntityMoved",{"entityID":)" + id(entity) + R"(,"destinationID":)" + id(destination) +
               R"(,"positionInParent":)" + std::to_string(position) + "}";
    }
    static std::string delay(int seconds) {
        return R"("AnimationDelayEffect",{"duration":)" + std::to_string(seconds) + "}";
    }
    static std::string effect(const std::string& name) { return R"("PlayFXUnit",{"fx":")" + name + R"("})"; }

    /// Hands the wire text to the match, as the connection would.
    void receive(const std::string& text) {
        // ASSERT_TRUE returns from this function only, so after a text that does not parse the
        // test goes on without that message.
        const net::Payload message = net::JSON::Deserialize(text);
        ASSERT_TRUE(message) << text;
        messages->Enqueue(message.As<net::SequenceMessage>());
    }
    void receive(std::initializer_list<std::string> texts) {
        for (const std::string& text : texts) receive(text);
    }
    /// Steps until every message has played and every piece has landed, looking after each frame.
    [[nodiscard]] bool StepUntilPlayed(const std::function<void()>& look, float seconds = 10) {
        return StepUntil(
            [&] {
                // Looking comes before the check, so the final state is seen too. An empty queue
                // is not enough to stop: the last command may still be active, or a piece may
                // still be on its StraightPath.
                look();
                return messages->Count() == 0 && !commandQueue->Active() &&
                       engine::Scenes::FindComponents<StraightPath>().empty();
            },
            seconds);
    }
    [[nodiscard]] bool StepUntilPlayed(float seconds = 10) {
        return StepUntilPlayed([] {}, seconds);
    }

    core::GameID game = core::GameID::New();
    Ref<match::SimpleGameMessageQueue> messages;
    Ref<match::MatchCommandQueue> commandQueue;
};

TEST_F(SequencesTest, ASequenceChangesTheMirrorFirstAndThenPlaysItsGroupMovesAndHeldEffectsInOrder) {
    const auto a = Pile(1, 3, 10);
    const auto b = Pile(2, 1, 20);
    const auto c = Pile(3, 0, 0);
    receive({start(1, "Deal"), in(1, move(10, 2, 1)), in(1, delay(0)), in(1, move(11, 2, 2)), in(1, effect("flash")),
             in(1, move(12, 3, 0)), in(1, effect("end")), stop(1)});
    ASSERT_TRUE(StepUntilPlayed());

    // At the flash the mirror already holds the outcome of the whole sequence: 0, 3 and 1 pieces.
    // The piles show only the moves of 10 and 11; 12 moves after the flash, so P1 still shows it
    // and P3 shows nothing. By the end both counts agree.
    EXPECT_THAT(journal(), ElementsAre("flash P1=1/0 P2=3/3 P3=0/1", "end P1=0/0 P2=3/3 P3=1/1"));
    EXPECT_THAT(Children(2), ElementsAre(20, 10, 11));
    EXPECT_THAT(Shown(a), IsEmpty());
    EXPECT_THAT(Shown(b), ElementsAre("20@0", "10@1", "11@2"));
    EXPECT_THAT(Shown(c), ElementsAre("12@0"));
}

TEST_F(SequencesTest, GroupMovesIntoOnePileLayItOutForAllThatTheSequenceBringsThere) {
    const auto a = Pile(1, 2, 10);
    const auto b = Pile(2, 0, 0);
    // Laid out from its far end, so that where each piece stands depends on how many the pile holds.
    b->align = engine::Vector3(1, 0, 0);
    const auto introduced = [&](int entity) {
        return in(1, R"("EntityIntroduced",{"entityID":)" + id(entity) + R"(,"entityName":"Card"})");
    };
    // Each introduction between the moves starts another group move into the same pile.
    receive({start(1, "Draw"), in(1, move(10, 2, 0)), introduced(10), in(1, move(11, 2, 1)), introduced(11), stop(1)});
    ASSERT_TRUE(StepUntilPlayed());

    EXPECT_THAT(Children(2), ElementsAre(10, 11));
    // From the far end, the last piece stands at 100 and the one before it at 99. Laid out for
    // itself alone, 10 would have ended at 100.
    EXPECT_THAT(Shown(b), ElementsAre("10@99", "11@100")) << "both where a pile of two puts them";
}

TEST_F(SequencesTest, AMoveToAnotherPlaceInItsOwnPileIsPlayed) {
    const auto a = Pile(1, 3, 10);
    Step();
    EXPECT_THAT(Shown(a), ElementsAre("10@0", "11@1", "12@2"));
    receive({start(1, "Sort"), in(1, move(10, 1, 2)), stop(1)});
    ASSERT_TRUE(StepUntilPlayed());

    // The slot counts after the piece has been taken out: 11 and 12 remain, and 10 goes in at 2,
    // behind them.
    EXPECT_THAT(Children(1), ElementsAre(11, 12, 10));
    EXPECT_THAT(Shown(a), Contains("10@2")) << "at the pile's last place";
}

TEST_F(SequencesTest, APileThatAPieceLeftIsLaidOutForWhatItHoldsWhenAnotherArrives) {
    const auto a = Pile(1, 2, 10);
    // Laid out from its far end, so that where each piece stands depends on how many the pile holds.
    a->align = engine::Vector3(1, 0, 0);
    Pile(2, 0, 0);
    Pile(3, 1, 20);
    // No message moves 11. It begins as the last of two, at 100, and has to shift to 99 once 10
    // has left and 20 arrives behind it.
    receive({start(1, "Swap"), in(1, move(10, 2, 0)), in(1, move(20, 1, 1)), stop(1)});
    ASSERT_TRUE(StepUntilPlayed());

    EXPECT_THAT(Children(1), ElementsAre(11, 20));
    EXPECT_THAT(Shown(a), ElementsAre("11@99", "20@100")) << "where a pile of two puts them";
}

TEST_F(SequencesTest, MovesThatTheBoardCannotShowStillReachTheMirror) {
    const auto a = Pile(1, 2, 10);
    const auto b = Pile(2, 0, 0);
    // 13 is a child of pile 1 in the mirror but has no unit view; 4 is an entity without a pile to
    // show it.
    AddEntity(13, 1);
    AddEntity(4);
    // The moves are, in turn: to the place that 10 already has, of a piece without a view, into a
    // container without a view, and one outside a sequence.
    receive({start(1, "Turn"), in(1, move(10, 1, 0)), in(1, move(13, 2, 0)), in(1, move(11, 4, 0)), stop(1),
             loose(move(10, 2, 1))});
    ASSERT_TRUE(StepUntilPlayed());

    EXPECT_EQ(Logged::Take("No unit view for " + Id(13).ToString()), 1);
    EXPECT_THAT(Children(2), ElementsAre(13, 10));
    EXPECT_THAT(Children(4), ElementsAre(11));
    // 13 takes place 0 in the mirror although nothing is drawn for it, so 10 stands at 1, behind
    // the gap.
    EXPECT_THAT(Shown(b), ElementsAre("10@1")) << "at its place in the mirror";
    EXPECT_THAT(Shown(a), ElementsAre("11@0")) << "a piece that leaves for a container without a view stays";
}

TEST_F(SequencesTest, AnIntroducedPieceThatMovesOnTravelsOnceFromWhereItAppearsToWhereItGoes) {
    const auto a = Pile(1, 1, 10);
    const auto b = Pile(2, 0, 0);
    receive({start(1, "Draw"), in(1, R"("EntityAdded",{"entityID":)" + id(30) + R"(,"parentEntityID":)" + id(1) + "}"),
             in(1, R"("EntityIntroduced",{"entityID":)" + id(30) + R"(,"entityName":"Card"})"), in(1, move(30, 2, 0)),
             stop(1)});
    std::set<int> paths;
    ASSERT_TRUE(StepUntilPlayed([&] {
        // One path is met in many frames, and the set of instance ids counts it once. A separate
        // trip into pile 1 on the way would add a second id.
        for (const auto& path : engine::Scenes::FindComponents<StraightPath>()) {
            if (path->unit && path->unit->data && path->unit->data->EntityID == Id(30)) paths.insert(path.InstanceID());
        }
    }));

    EXPECT_EQ(paths.size(), 1U);

    EXPECT_THAT(Children(2), ElementsAre(30));
    EXPECT_THAT(Shown(b), ElementsAre("30@0"));
    EXPECT_THAT(Shown(a), ElementsAre("10@0"));
}

TEST_F(SequencesTest, AMoveOfAnUnknownPieceEndsOnlyItsOwnSequenceWithTheMirrorsError) {
    const auto a = Pile(1, 1, 10);
    const auto b = Pile(2, 0, 0);
    // The first sequence breaks off at piece 99. The second asks for slot 7 of an empty pile,
    // which puts 10 at place 0.
    receive({start(1, "Turn"), in(1, move(99, 2, 0)), in(1, move(10, 2, 0)), stop(1), start(2, "Next"),
             in(2, move(10, 2, 7)), stop(2)});
    ASSERT_TRUE(StepUntilPlayed());

    EXPECT_EQ(Logged::Take("The entity " + Id(99).ToString() + " is not in the mirror."), 1);
    EXPECT_THAT(Children(2), ElementsAre(10)) << "the next sequence plays, and a slot past the end is the end";
    EXPECT_THAT(Shown(b), ElementsAre("10@0"));
}

/// Nested as deep as the parser lets a match go, each level moving a piece of its own: all of it plays.
TEST_F(SequencesTest, DeeplyNestedSequencesPlayEveryLevel) {
    constexpr int Depth = 60;
    const auto a = Pile(1, Depth, 100);
    const auto b = Pile(2, 0, 0);
    std::vector<std::string> wire;
    for (int level = 1; level <= Depth; ++level) {
        wire.push_back(start(level, "Level"));
        // The levels use pieces 100 to 159, which stay within the numbers that Children and Shown
        // can find.
        wire.push_back(in(level, move(99 + level, 2, -1)));
    }
    // The stops run from the innermost level outward, closing the sequence that was opened last.
    for (int level = Depth; level >= 1; --level) wire.push_back(stop(level));
    for (const std::string& text : wire) receive(text);
    ASSERT_TRUE(StepUntilPlayed(60));

    EXPECT_EQ(Children(2).size(), static_cast<std::size_t>(Depth));
    EXPECT_EQ(Shown(b).size(), static_cast<std::size_t>(Depth));
    EXPECT_THAT(Shown(a), IsEmpty());
}

TEST_F(SequencesTest, RunParallelPlaysItsNestedSequencesBesideOneRunnerForTheRest) {
    receive({start(1, "RunParallel"), start(2, "X"), in(2, delay(1)), stop(2), start(3, "Y"), in(3, delay(1)), stop(3),
             in(1, delay(1)), in(1, delay(0)), stop(1)});
    // X and Y last one second each, and the two delays outside them share a runner that takes 1 +
    // 0 seconds. Side by side they are still active at 0.9 seconds and done by 1.2.
    StepFor(0.9F);
    EXPECT_TRUE(commandQueue->Active());
    EXPECT_TRUE(StepUntilPlayed(0.3F)) << "three seconds of delays end in one";
}

TEST_F(SequencesTest, GroupMovesOfChangingPairsPlayInTheirOrderEachLinkedToTheNext) {
    const auto a = Pile(1, 3, 10);
    const auto b = Pile(2, 0, 0);
    const auto c = Pile(3, 0, 0);
    Step();
    auto added = std::make_shared<net::EntityAdded>();
    added->EntityID = Id(30);
    added->ParentEntityID = Id(1);
    auto introduced = std::make_shared<net::EntityIntroduced>();
    introduced->EntityID = Id(30);
    introduced->EntityName = "Card";
    const auto held = std::make_shared<HeldEffect>(std::make_shared<net::PlayFXUnit>());
    // Six commands make four group moves: adding and introducing 30 become one, the three moves
    // become one each, and the held effect becomes none.
    const auto runner = std::make_shared<ParseAndRunSequenceCommand>(
        std::vector<commands::CommandPtr>{std::make_shared<ZindleEntityAddedCommand>(added),
                                          std::make_shared<ZindleEntityIntroducedCommand>(introduced),
                                          std::make_shared<ZindleEntityMovedCommand>(Id(10), Id(2), 0), held,
                                          std::make_shared<ZindleEntityMovedCommand>(Id(11), Id(3), 0),
                                          std::make_shared<ZindleEntityMovedCommand>(Id(12), Id(2), 1)},
        "Deal");
    ASSERT_TRUE(RunToEnd(runner));
    journal();
    const auto& moves = runner->GroupMoves();
    ASSERT_EQ(moves.size(), 4U);
    // The chain runs through introductions and moves alike, in the order of their first commands, and skips the
    // held effect; each context keeps its own ends.
    const std::vector<std::pair<Ref<ContainerView>, Ref<ContainerView>>> ends = {{nullptr, a}, {a, b}, {a, c}, {a, b}};
    // The introduction has no start, since 30 comes from no pile. The last context has no
    // successor, so its Next must be null.
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const MoveContextPtr& context = moves[i]->Context();
        EXPECT_EQ(context->start, ends[i].first) << i;
        EXPECT_EQ(context->dest, ends[i].second) << i;
        EXPECT_EQ(context->sequenceName, "Deal") << i;
        EXPECT_EQ(context->Next.get(), i + 1 < moves.size() ? moves[i + 1]->Context().get() : nullptr) << i;
    }
    // The held effect keeps its place in the output, between the group moves made from the
    // commands on either side of it.
    EXPECT_THAT(runner->Output(), ElementsAre(moves[0], moves[1], held, moves[2], moves[3]));
    EXPECT_THAT(Children(2), ElementsAre(10, 12));
}

/// A held-back effect that lasts a second.
class LastingEffect final : public commands::Command, public IDeferredEffect {
private:
    engine::Routine execute() override { co_yield commands::Wait(1); }
};

TEST_F(SequencesTest, TheParallelRunnerPlaysWhatItHeldBackAllAtOnce) {
    for (const bool parallel : {false, true}) {
        const std::vector<commands::CommandPtr> effects{std::make_shared<LastingEffect>(),
                                                        std::make_shared<LastingEffect>()};
        // Shared pointers to the two runner classes have no common type, so both branches are
        // converted to CommandPtr for the conditional to compile.
        const commands::CommandPtr runner =
            parallel ? commands::CommandPtr(std::make_shared<ParseAndRunParallelCommand>(effects, "Both"))
                     : commands::CommandPtr(std::make_shared<ParseAndRunSequenceCommand>(effects, "Both"));
        const engine::RoutineHandle running = Start(runner);
        StepFor(1.5F);
        // With two effects of one second each, the parallel runner is done at 1.5 seconds while
        // the serial one is in its second effect. One more second is enough for that to finish.
        EXPECT_EQ(running->IsDone(), parallel) << parallel;
        ASSERT_TRUE(StepUntil([&] { return running->IsDone(); }, 1)) << parallel;
    }
}

TEST_F(SequencesTest, EveryNamedSequenceBecomesACommandOfItsKindAndNoneDissolves) {
    match::SequenceParser parser;
    for (const std::string& text : {start(1, "Outer"), start(2, "PassToPlayer"), in(2, delay(0)), stop(2),
                                    start(3, "Inner"), in(3, delay(0)), stop(3), stop(1)}) {
        parser.Enqueue(*net::JSON::Deserialize(text).As<net::SequenceMessage>());
    }
    // The two inner sequences are part of the outer one, so the parser counts a single entry.
    ASSERT_EQ(parser.Count(), 1);
    match::SequenceCommandFactory factory(std::make_shared<ZindleSequenceCommands>(),
                                          std::make_shared<match::MessageCommands>());
    const auto outer = std::dynamic_pointer_cast<GenericSequence>(factory.GetCommand(parser.Dequeue()));
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->Name(), "Outer");
    ASSERT_EQ(outer->Sequence().size(), 2U);
    EXPECT_TRUE(std::dynamic_pointer_cast<PassToPlayerSequence>(outer->Sequence()[0]));
    // Inner holds just one delay, yet it has to come out as a sequence around it, with its name,
    // and not as the bare delay.
    const auto inner = std::dynamic_pointer_cast<GenericSequence>(outer->Sequence()[1]);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->Name(), "Inner");
}

TEST_F(SequencesTest, ANoopSequenceEndsInItsFirstStepWithoutItsChildren) {
    const commands::CommandPtr child = commands::AtomicAction([] { note("child"); });
    NoopSequence noop(std::nullopt, "Skip", {child});
    // MoveNext is called by hand, without an executor. False on the first call means that the
    // command had nothing to wait for.
    EXPECT_FALSE(noop.MoveNext());
    EXPECT_FALSE(child->Started());
    EXPECT_THAT(journal(), IsEmpty());
}

TEST_F(SequencesTest, TheRunnerNamesTheCommandItSteps) {
    auto runner =
        std::make_shared<ParseAndRunSequenceCommand>("Turn", std::vector<commands::CommandPtr>{commands::Wait(1)});
    EXPECT_EQ(runner->ToString(), "[ParseAndRunSequenceCommand sequenceName:Turn, subCommand:]");
    // Execute already takes the runner into the one-second wait, so the inner command is named
    // without a frame step. Its wording is left open: the fixed part is compared, and that
    // something follows it.
    executor->Execute(runner);
    EXPECT_THAT(runner->ToString(),
                ::testing::StartsWith("[ParseAndRunSequenceCommand sequenceName:Turn, subCommand:"));
    EXPECT_NE(runner->ToString(), "[ParseAndRunSequenceCommand sequenceName:Turn, subCommand:]");
}

/// A command that notes its name as it runs, one frame long.
class Named : public commands::Command {
public:
    explicit Named(std::string name) : name(std::move(name)) {}
    std::string ToString() const override { return name; }

    std::string name;

private:
    engine::Routine execute() override {
        // The frame between the two notes makes overlap visible: if two such commands ran side by
        // side, the second would start before the first ends.
        note(name + " starts");
        co_yield engine::NextFrame;
        note(name + " ends");
    }
};

// Behaves like Named under another type, so that typed edits such as WrapAll<Special> have
// something to tell apart. Being a Named as well, it is still readable for names().
class Special final : public Named {
public:
    using Named::Named;
};

std::shared_ptr<Named> named(const std::string& name) {
    return std::make_shared<Named>(name);
}

std::shared_ptr<Special> special(const std::string& name) {
    return std::make_shared<Special>(name);
}

std::string names(const SequenceBuilder& builder) {
    std::string text;
    // Iterating the builder walks the working list. A command that is not a Named, such as an
    // appended action, shows as a question mark.
    for (const commands::CommandPtr& command : builder) {
        const auto* each = dynamic_cast<const Named*>(command.get());
        text += (text.empty() ? "" : " ") + (each ? each->name : std::string("?"));
    }
    return text;
}

TEST_F(SequencesTest, TheBuilderEditsTheWorkingListAndReadsTheChildrenAsReceived) {
    using Build = std::function<void(SequenceBuilder&)>;
    // A row holds an edit and the list it must leave from "a S b T". The first two change nothing:
    // a wrap that returns the command it was given has no effect, and a factory that returns null
    // adds nothing.
    const std::vector<std::pair<Build, std::string>> rows = {
        {[](SequenceBuilder& b) { b.WrapFirst([](const commands::CommandPtr& c) { return c; }); }, "a S b T"},
        {[](SequenceBuilder& b) { b.AddAfterFirst<Named>([] { return nullptr; }); }, "a S b T"},
        {[](SequenceBuilder& b) {
             b.WrapAll<Special>([](const std::shared_ptr<Special>& s) { return named(s->name + "'"); });
         },
         "a S' b T'"},
        {[](SequenceBuilder& b) { b.WrapLast<Special>([](const std::shared_ptr<Special>&) { return named("x"); }); },
         "a S b x"},
        {[](SequenceBuilder& b) {
             // The callback is offered the commands in turn until it returns a different one. It
             // hands "a" back as it is, so S is the one replaced, and b and T are left alone.
             b.WrapFirst([](const commands::CommandPtr& c) { return c->ToString() == "a" ? c : named("x"); });
         },
         "a x b T"},
        {[](SequenceBuilder& b) {
             // The matched command stays in the list: the first callback makes what goes before
             // it, and the second, which receives it, what goes after.
             b.BookendAll<Special>([] { return named("("); },
                                   [](const std::shared_ptr<Special>& s) { return named(s->name + ")"); });
         },
         "a ( S S) b ( T T)"},
        {[](SequenceBuilder& b) {
             // The predicate passes over "a", so S is the first match. The null from the last
             // callback means that nothing is added after it.
             b.BookendFirst([](const commands::CommandPtr& c) { return named("<" + c->ToString()); },
                            [](const commands::CommandPtr& c) { return c->ToString() != "a"; }, [] { return nullptr; });
         },
         "a <S S b T"},
        {[](SequenceBuilder& b) {
             b.AddBeforeAll<Special>([] { return named("!"); })
                 .AddAfterAll([](const commands::CommandPtr& c) { return c->ToString() == "b"; },
                              [] { return named("."); });
         },
         "a ! S b . ! T"},
        {[](SequenceBuilder& b) {
             // Commands with equal keys keep their order, here and in the ascending sort below: S
             // before T, and a before b.
             b.SortByDescending(
                 [](const commands::CommandPtr& c) { return dynamic_cast<const Special*>(c.get()) ? 1 : 0; });
         },
         "S T a b"},
        {[](SequenceBuilder& b) {
             b.SortBy([](const commands::CommandPtr& c) { return dynamic_cast<const Special*>(c.get()) ? 1 : 0; });
         },
         "a b S T"},
        {[](SequenceBuilder& b) { b.Prepend(named("first")).Append(named("last")).Append([] {}); },
         "first a S b T last ?"},
        {[](SequenceBuilder& b) {
             // The callback receives the whole list at once, and its one result takes the place of
             // all four commands.
             b.WrapEverything([](const SequenceBuilder::Commands& all) { return named(std::to_string(all.size())); });
         },
         "4"},
    };
    for (const auto& [build, expected] : rows) {
        SequenceBuilder builder({named("a"), special("S"), named("b"), special("T")});
        build(builder);
        EXPECT_EQ(names(builder), expected);
        // This holds after every row, even where no Special is left in the list, because First and
        // All read the children as received and not the edited list.
        EXPECT_EQ(builder.First<Special>()->name, "S");
        EXPECT_EQ(builder.All<Special>().size(), 2U);
    }
}

TEST_F(SequencesTest, TheBuilderRunsItsListInSeriesAndNamesItsClasses) {
    SequenceBuilder builder({named("a"), special("b")});
    builder.Append([] { note("action"); });
    // The text gives the class of each command and not its own ToString, so "a" shows as Named and
    // the appended lambda as AtomicAction.
    EXPECT_EQ(builder.ToString(), "Named, Special, AtomicAction");
    const engine::RoutineHandle running = builder.Execute();
    ASSERT_TRUE(StepUntil([&] { return running->IsDone(); }, 1));
    EXPECT_THAT(journal(), ElementsAre("a starts", "a ends", "b starts", "b ends", "action"));
}

}  // namespace
}  // namespace kvr::boardview
