/*
 * Follows sequences from messages to running commands. The parser tests feed start, stop and
 * member messages and compare the resulting tree as text. The serial tests step a SerialSequence
 * by hand and record which child ran in which step, then check how such a tree is logged. The last
 * test covers the typed effect commands, which check the kind of their effect when they are made.
 */
#include <gmock/gmock.h>

#include "commands/blocks/leaves.h"
#include "match/sequence/sequence_command.h"
#include "match/sequence/sequence_effect.h"
#include "match/sequence/sequence_parser.h"
#include "net/payloads/effects.h"
#include "net/records/entity_messages.h"
#include "support/core/thrown.h"
#include "support/match/match_test.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;
using core::SequenceID;
using ::testing::ElementsAre;

class Parsing : public MatchTest {
protected:
    SequenceID A = SequenceID::New();
    SequenceID B = SequenceID::New();

    // The envelope is the sequence that the message travels in, while the message carries the id
    // of the sequence it starts. An outermost start has no envelope.
    static net::SequenceMessage start(SequenceID id, const std::string& name, std::optional<SequenceID> envelope) {
        auto message = std::make_shared<net::StartSequence>();
        message->SequenceID = id;
        message->Name = name;
        return {envelope, message};
    }
    // Unlike a start, a stop travels in the very sequence that it closes, so both ids are the
    // same.
    static net::SequenceMessage stop(SequenceID id, const std::string& name) {
        auto message = std::make_shared<net::StopSequence>();
        message->SequenceID = id;
        message->Name = name;
        return {id, message};
    }
    static net::SequenceMessage member(std::optional<SequenceID> id, const std::string& name) {
        auto message = std::make_shared<net::EntityIntroduced>();
        message->EntityName = name;
        return {id, message};
    }

    /// The tree as text: a message by its entity name, a sequence as name(members).
    static std::string shape(const SequenceElement& element) {
        // Works for EntityIntroduced messages, the kind that `member` makes; the result of the
        // cast is used unchecked.
        if (!element.IsSequence()) {
            return std::dynamic_pointer_cast<net::EntityIntroduced>(element.AsMessage())->EntityName.value_or("");
        }
        std::string text = element.AsSequence()->Name + "(";
        for (const SequenceElement& child : element.AsSequence()->Elements) {
            // Text that still ends in "(" has no member yet, so the first child gets no space
            // before it: "A(" becomes "A(m1" and then "A(m1 B(m2)".
            text += (text.back() == '(' ? "" : " ") + shape(child);
        }
        return text + ")";
    }

    std::vector<std::string> take() {
        std::vector<std::string> shapes;
        while (parser.Count() > 0) shapes.push_back(shape(parser.Dequeue()));
        return shapes;
    }

    SequenceParser parser;
};

// A message without an id joins the innermost open sequence, so "loose" lands in B. Closing B
// yields nothing yet, as it belongs to A. With no sequence open, a missing id and the empty id
// both make a message that comes out by itself.
TEST_F(Parsing, NestedSequencesComeOutWholeWhenTheOutermostCloses) {
    parser.Enqueue(start(A, "A", std::nullopt));
    parser.Enqueue(member(A, "m1"));
    parser.Enqueue(start(B, "B", A));
    parser.Enqueue(member(B, "m2"));
    parser.Enqueue(member(std::nullopt, "loose"));
    parser.Enqueue(stop(B, "B"));
    EXPECT_EQ(parser.Count(), 0);
    parser.Enqueue(member(A, "m3"));
    parser.Enqueue(stop(A, "A"));
    EXPECT_THAT(take(), ElementsAre("A(m1 B(m2 loose) m3)"));

    parser.Enqueue(member(std::nullopt, "x"));
    parser.Enqueue(member(SequenceID::Empty(), "y"));
    EXPECT_THAT(take(), ElementsAre("x", "y"));
}

// Enqueue reports through the ErrorInfo when it is given one and throws when it is not. B names an
// unknown envelope and is still accepted, nested in A. While B is the innermost, a member or a
// stop for A is refused, and the final A(B(m)) shows that the refused messages left no trace. A
// later success also resets the ErrorInfo.
TEST_F(Parsing, ProtocolErrorsDropTheMessageAndLeaveTheParserAsItWas) {
    core::ErrorInfo error;
    parser.Enqueue(stop(A, "A"), error);
    EXPECT_EQ(error.Code, core::MatchErrors::SEQUENCE_COULD_NOT_BE_PARSED);
    EXPECT_THAT([&] { std::rethrow_exception(error.Exception); },
                Fails<engine::InvalidOperationException>("StopSequence received but no sequences in progress."));

    parser.Enqueue(start(A, "A", std::nullopt));
    parser.Enqueue(start(B, "B", SequenceID::New()));
    EXPECT_THAT([&] { parser.Enqueue(member(A, "early")); },
                Fails<engine::InvalidOperationException>(
                    "SequenceMessage [EntityIntroduced] EntityID: , EntityName: early received before StartSequence: " +
                    A.ToString()));
    parser.Enqueue(stop(A, "A"), error);
    EXPECT_THAT([&] { std::rethrow_exception(error.Exception); },
                ::testing::Throws<engine::InvalidOperationException>());
    EXPECT_THAT(error.ToString(), ::testing::HasSubstr("Unexpected StopSequence: "));
    EXPECT_THAT(error.ToString(), ::testing::HasSubstr(" sequenceID: " + A.ToString()));

    parser.Enqueue(member(B, "m"), error);
    EXPECT_TRUE(error.Succeeded());
    parser.Enqueue(stop(B, "B"));
    parser.Enqueue(stop(A, "A"));
    EXPECT_THAT(take(), ElementsAre("A(B(m))"));
    EXPECT_THAT([&] { parser.Dequeue(); }, ::testing::Throws<engine::InvalidOperationException>());
}

TEST_F(Parsing, EndlessNestingIsRefused) {
    core::ErrorInfo error;
    // The loop ends at the first refusal. The 10000 is a limit for the test, not the parser's own
    // bound, which may lie anywhere below it.
    for (int depth = 0; depth < 10000 && error.Succeeded(); ++depth) {
        parser.Enqueue(start(SequenceID::New(), "Deep", std::nullopt), error);
    }
    EXPECT_THAT(error.ToString(), ::testing::HasSubstr("Sequences are nested too deeply"));
    EXPECT_THAT([] { SequenceElement(std::make_shared<net::EntityAdded>()).AsSequence(); },
                ::testing::Throws<engine::InvalidCastException>());
}

/// Yields as often as it is told, each time the same value, and counts its steps.
class Stepper : public commands::Command {
public:
    explicit Stepper(int yields, std::vector<int>& steps, int name) : yields(yields), steps(steps), name(name) {}

private:
    engine::Routine execute() override {
        // A count of n gives n + 1 steps: with 2, the name is noted three times with two yields
        // between them. The last pass does not yield, so the command ends in the same call as its
        // last note.
        for (int i = 0; i <= yields; ++i) {
            steps.push_back(name);
            if (i < yields) co_yield engine::NextFrame;
        }
    }

    int yields;
    std::vector<int>& steps;
    int name;
};

/// Notes its hook's call as 0, before its children run.
class Prepared : public SerialSequence {
public:
    Prepared(std::vector<int>& steps, std::vector<commands::CommandPtr> children)
        : SerialSequence(std::nullopt, "Prepared", std::move(children)), steps(steps) {}

protected:
    // The hook runs even when there are no children, which is why the empty sequence in the test
    // still leaves a 0.
    void preExecute() override { steps.push_back(0); }

private:
    std::vector<int>& steps;
};

class Serial : public MatchTest {};

// Children that don't yield all run within one MoveNext. In "Held" the first child takes two calls
// that yield; the third call finishes it and also runs the second child, so the steps go from 1, 1
// to 1, 1, 1, 2 and no frame is lost between children. An empty sequence is over at its first
// call.
TEST_F(Serial, ChildrenRunOneAfterAnotherWithoutLosingAStep) {
    std::vector<int> steps;
    SerialSequence quick(SequenceID::New(), "Quick",
                         {std::make_shared<Stepper>(0, steps, 1), std::make_shared<Stepper>(0, steps, 2),
                          std::make_shared<Stepper>(0, steps, 3)});
    EXPECT_FALSE(quick.MoveNext());
    EXPECT_THAT(steps, ElementsAre(1, 2, 3));

    steps.clear();
    SerialSequence held(SequenceID::New(), "Held",
                        {std::make_shared<Stepper>(2, steps, 1), std::make_shared<Stepper>(0, steps, 2)});
    EXPECT_TRUE(held.MoveNext());
    EXPECT_TRUE(held.MoveNext());
    EXPECT_THAT(steps, ElementsAre(1, 1));
    EXPECT_FALSE(held.MoveNext());
    EXPECT_THAT(steps, ElementsAre(1, 1, 1, 2));
    EXPECT_FALSE(SerialSequence(std::nullopt, "Empty", {}).MoveNext());

    steps.clear();
    EXPECT_FALSE(Prepared(steps, {std::make_shared<Stepper>(0, steps, 1)}).MoveNext());
    EXPECT_FALSE(Prepared(steps, {}).MoveNext());
    EXPECT_THAT(steps, ElementsAre(0, 1, 0));
}

// Each level adds two spaces: Inner stands at two, its own child at four, and Outer's second child
// at two again. The executor puts "Executing:" on a line before the same text, once LogExecutions
// is on.
TEST_F(Serial, ALogListsTheTreeIndentedByDepth) {
    const auto inner = std::make_shared<SerialSequence>(std::nullopt, "Inner", std::vector{commands::Noop()});
    const SerialSequence outer(std::nullopt, "Outer", {inner, commands::Noop()});
    const std::string noop = commands::Noop()->ToString();
    EXPECT_EQ(outer.LogMessage(), "SerialSequence Outer\n  SerialSequence Inner\n    " + noop + "\n  " + noop);

    executor->LogExecutions = true;
    queue->Enqueue(inner);
    EXPECT_EQ(Logged::Take("Executing:\nSerialSequence Inner\n  " + noop), 1);
}

// The constructor takes any effect message, so the kind is checked at run time, in the base class.
struct Delay : SequenceEffect<net::AIDelayEffect> {
    explicit Delay(const std::shared_ptr<net::EffectMessage>& effect) : SequenceEffect(effect) {}

private:
    engine::Routine execute() override { co_return; }
};

TEST_F(Serial, AnEffectCommandTakesOnlyItsKindOfEffect) {
    const auto effect = std::make_shared<net::AIDelayEffect>();
    // The effect is passed as its base type on purpose, so that the command has to recover the
    // kind itself. It gives back the same object, not a copy.
    EXPECT_EQ(Delay(std::shared_ptr<net::EffectMessage>(effect)).Effect(), effect);
    EXPECT_THAT([] { Delay(std::make_shared<net::FXUnitMessage>()); },
                ::testing::Throws<engine::InvalidCastException>());
}

}  // namespace
}  // namespace kvr::match
