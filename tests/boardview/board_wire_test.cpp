#include <gmock/gmock.h>

#include <climits>

#include "support/boardview/sequence_board_test.h"

namespace kvr::boardview {
namespace {

using namespace kvr::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BoardWireTest : public SequenceBoardTest {
public:
    BoardWireTest() { Connect(); }

    /// The sequence of that number around the messages.
    std::vector<std::string> Sequence(int number, const std::vector<std::string>& messages,
                                      const std::string& name = "Turn") const {
        std::vector<std::string> wire{Start(number, name)};
        for (const std::string& message : messages) wire.push_back(In(number, message));
        wire.push_back(Stop(number));
        return wire;
    }
    /// The outer sequence's messages, then a nested sequence of its own, then the rest.
    std::vector<std::string> Nested(const std::vector<std::string>& before, const std::vector<std::string>& inner,
                                    const std::vector<std::string>& after = {}) const {
        std::vector<std::string> wire{Start(1, "Turn")};
        for (const std::string& message : before) wire.push_back(In(1, message));
        for (const std::string& text : Sequence(2, inner, "Inner")) wire.push_back(text);
        for (const std::string& message : after) wire.push_back(In(1, message));
        wire.push_back(Stop(1));
        return wire;
    }
};

/// A nested sequence plays its moves as the sequence around it reaches the mirror, before the moves of the outer
/// messages that came first. A piece that both move must still end where the mirror has it.
TEST_F(BoardWireTest, APieceMovedByANestedSequenceEndsWhereTheMirrorHasIt) {
    Pile(1, {10, 11});
    Pile(2, {});
    Pile(3, {});
    const struct {
        std::vector<std::string> wire;
        int piece;
        int pile;
    } rows[] = {
        // The outer move is overtaken by the nested one.
        {Nested({Moved(10, 2, 0)}, {Moved(10, 3, 0)}), 10, 3},
        // The nested move stays within the pile where the outer move took the piece in the mirror.
        {Nested({Moved(11, 2, 0)}, {Moved(11, 2, -1)}), 11, 2},
        // An outer move after the nested one has the last word.
        {Nested({Moved(10, 1, 0)}, {Moved(10, 2, 0)}, {Moved(10, 3, INT_MAX)}), 10, 3},
        // A piece introduced by the outer sequence is carried off by the nested one before it is shown.
        {Nested({Added(30, 1), Introduced(30)}, {Moved(30, 2, 0)}), 30, 2},
        {Nested({Added(31, 1), Introduced(31)}, {Moved(31, 2, 0)}, {Moved(31, 3, 0)}), 31, 3},
    };
    for (const auto& [wire, piece, pile] : rows) {
        Receive(wire);
        ASSERT_TRUE(StepUntilSettled()) << piece;
        EXPECT_THAT(Children(pile), ::testing::Contains(piece));
        EXPECT_THAT(Disagreements(), IsEmpty()) << "piece " << piece << " for pile " << pile;
    }
}

/// Whatever the server sends, the sequence ends with a logged skip or the mirror's error, and the board still shows
/// what the mirror holds, ready for the next sequence.
TEST_F(BoardWireTest, BadEntityMessagesEndTheirSequenceAndLeaveTheBoardAsTheMirrorHasIt) {
    Pile(1, {10, 11, 12});
    Pile(2, {20});
    const struct {
        std::vector<std::string> wire;
        std::string logged;
    } rows[] = {
        {Sequence(1, {Moved(99, 2, 0)}), "The entity " + Id(99).ToString() + " is not in the mirror."},
        {Sequence(2, {Moved(10, 98, 0)}), "The entity " + Id(98).ToString() + " is not in the mirror."},
        {Sequence(3, {Moved(0, 1, 0)}), "ancestor of its own parent"},
        {Sequence(4, {Moved(1, 10, 0)}), "ancestor of its own parent"},
        {Sequence(5, {Moved(10, 10, 0)}), "own parent"},
        {Sequence(6, {Introduced(97)}), "introduced before it was added"},
        // The mirror took the first move before the second failed: the board shows it as well.
        {Sequence(7, {Moved(11, 2, 0), Moved(96, 2, 0)}), "The entity " + Id(96).ToString() + " is not in the mirror."},
        {Sequence(8, {Moved(12, 2, -7), Moved(20, 1, INT_MAX), Destroyed(95), LevelModified(95, 1)}),
         "The entity " + Id(95).ToString() + " is not in the mirror."},
    };
    for (const auto& [wire, logged] : rows) {
        Receive(wire);
        ASSERT_TRUE(StepUntilSettled()) << logged;
        EXPECT_EQ(Logged::Take(logged), 1) << logged;
        EXPECT_THAT(Disagreements(), IsEmpty()) << logged;
    }
    Receive(Sequence(9, {Moved(10, 2, 0)}));
    ASSERT_TRUE(StepUntilSettled());
    EXPECT_THAT(Children(2), ElementsAre(10, 11, 12)) << "the next sequence plays";
    EXPECT_THAT(Disagreements(), IsEmpty());
}

TEST_F(BoardWireTest, AThousandPiecesMoveInOneSequence) {
    constexpr int Count = 1000;
    std::vector<int> cards;
    std::vector<std::string> moves;
    for (int card = 1000; card < 1000 + Count; ++card) {
        cards.push_back(card);
        moves.push_back(Moved(card, 2, card % 2 ? -1 : 0));
    }
    Pile(1, cards, 0.01F);
    Pile(2, {}, 0.01F);
    Receive(Sequence(1, moves));
    ASSERT_TRUE(StepUntilSettled());
    EXPECT_EQ(Children(2).size(), static_cast<std::size_t>(Count));
    EXPECT_THAT(Disagreements(), IsEmpty());
}

TEST_F(BoardWireTest, SequencesNestedThousandsDeepAreRefusedAndEndThePlayOfTheMatch) {
    Pile(1, {10});
    Pile(2, {});
    std::vector<std::string> wire;
    constexpr int Depth = 3000;
    for (int level = 1; level <= Depth; ++level) wire.push_back(Start(level, "Level"));
    wire.push_back(In(Depth, Moved(10, 2, 0)));
    for (int level = Depth; level >= 1; --level) wire.push_back(Stop(level));
    Receive(wire);
    Step(3);
    EXPECT_EQ(Logged::Take("Sequences are nested too deeply: Level"), 1);
    // The refusal is a queue's error, which ends the consumer: nothing after it reaches the mirror.
    Receive(Sequence(Depth + 1, {Moved(10, 2, 0)}));
    Step(3);
    EXPECT_THAT(Children(2), IsEmpty());
}

}  // namespace
}  // namespace kvr::boardview
