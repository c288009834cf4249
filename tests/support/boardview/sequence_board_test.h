#pragma once

#include <string>
#include <vector>

#include "boardview/piles/pile_view.h"
#include "match/consumer/game_message_queue.h"
#include "match/consumer/match_command_queue.h"
#include "support/boardview/board_test.h"

namespace kvr::testing {

/// A board on which the match plays the server's own text: each message travels in a `SequenceMessage` envelope
/// through the codec, the sequence parser and the command factory to the match's queue, as the connection hands it on.
/// Messages are written as "Name",{fields}; entity numbers stand for the ids of `BoardTest::Id`.
class SequenceBoardTest : public BoardTest {
public:
    /// Call once the test's own message commands are registered: scans the types, starts the match's queues and
    /// plays the game state.
    void Connect();

    /// A registered pile entity holding the cards, laid out in steps of `step` along x from its origin.
    engine::Ref<boardview::PileView> Pile(int number, const std::vector<int>& cards, float step = 1);
    /// A registered slotted pile entity holding the cards, with `slots` places along x in steps of `step`, and for
    /// each count of `counts` a set of as many places of its own, laid out a row further along z.
    engine::Ref<boardview::CountDependentSlottedPileView> Slotted(int number, const std::vector<int>& cards, int slots,
                                                                  const std::vector<int>& counts = {}, float step = 1);

    static std::string Quoted(int number);
    /// The message in an envelope of that sequence, 0 for none.
    std::string In(int sequence, const std::string& message) const;
    std::string Loose(const std::string& message) const { return In(0, message); }
    std::string Start(int sequence, const std::string& name) const;
    std::string Stop(int sequence) const;
    static std::string SequenceID(int sequence);
    static std::string Moved(int entity, int destination, long long position);
    static std::string Added(int entity, int parent);
    static std::string Introduced(int entity, const std::string& name = "Card");
    static std::string LevelModified(int entity, int level);
    static std::string Destroyed(int entity);
    static std::string Delay(int seconds);
    static std::string Effect(const std::string& fx, int location, bool block);

    /// Hands the text to the match, as the connection would.
    void Receive(const std::string& text);
    void Receive(const std::vector<std::string>& texts);
    /// Every message has played, the match's queue is idle and no piece is under way.
    bool Settled() const;
    [[nodiscard]] bool StepUntilSettled(float seconds = 10);

    /// Each way in which the board differs from the mirror, once it has come to rest: a unit view of a live entity
    /// outside the container view of the entity's parent, out of the mirror's order, not showing its container's
    /// request or not standing where that request puts it, or keeping another party's request; a position request
    /// that is lost, handed back twice, or both free and in use.
    std::vector<std::string> Disagreements() const;
    /// The numbers of the mirror's children of that entity, in order.
    std::vector<int> Children(int number) const;

    core::GameID game = core::GameID::New();
    engine::Ref<match::SimpleGameMessageQueue> messages;
    engine::Ref<match::MatchCommandQueue> commandQueue;
};

}  // namespace kvr::testing
