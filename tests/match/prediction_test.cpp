/*
 * Checks how predicted plays are taken back and how the play queue holds messages while the player
 * has a choice open. PrescienceAuthority collects predictions and hands them over once as a single
 * rewind command, which waits for them to complete. PredictPlayQueue follows the selection shown
 * in the scene and stops blocking for good once an enveloped resignation passes through it.
 */
#include <gmock/gmock.h>

#include "commands/blocks/leaves.h"
#include "match/consumer/predict_play_queue.h"
#include "match/prediction/prescience_authority.h"
#include "match/selection/selection_node_command_factory.h"
#include "net/records/pbm_messages.h"
#include "net/records/sequence_messages.h"
#include "support/core/thrown.h"
#include "support/match/selection_test.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A prediction that completes when told, and whose rewind notes its name.
struct Predicted final : IPrediction {
    // Keeps a reference to the caller's list, which must outlive the prediction.
    Predicted(std::vector<std::string>& rewound, std::string name, bool rewindable = true)
        : rewound(rewound), name(std::move(name)), rewindable(rewindable) {}

    bool Completed() const override { return completed; }
    commands::CommandPtr GetRewindCommand() override {
        if (!rewindable) return nullptr;
        // The command captures this, so the prediction has to live until the command has run.
        return commands::AtomicAction([this] { rewound.push_back(name); });
    }

    std::vector<std::string>& rewound;
    std::string name;
    bool rewindable;
    bool completed = false;
};

class Prediction : public SelectionTest {
protected:
    Prediction() : authority(Add<PrescienceAuthority>()) {}

    engine::Ref<PrescienceAuthority> authority;
};

TEST_F(Prediction, NothingToTakeBackGivesNoCommand) {
    EXPECT_FALSE(authority->GetRewindCommandAndClear());
    EXPECT_FALSE(authority->GetRewindCommandAndClear());
}

TEST_F(Prediction, RewindsRunNewestFirstOnceEveryPredictionHasCompleted) {
    std::vector<std::string> rewound;
    const auto a = std::make_shared<Predicted>(rewound, "A");
    const auto b = std::make_shared<Predicted>(rewound, "B", false);
    const auto c = std::make_shared<Predicted>(rewound, "C");
    for (const auto& prediction : {a, b, c}) authority->Add(prediction);

    const commands::CommandPtr rewind = authority->GetRewindCommandAndClear();
    ASSERT_TRUE(rewind);
    // Taking the command also empties the authority, so the same predictions cannot be rewound
    // twice.
    EXPECT_FALSE(authority->GetRewindCommandAndClear());
    Start(rewind);
    // B has no rewind command but still counts as unfinished, so nothing is rewound until it
    // completes too.
    a->completed = c->completed = true;
    Step(3);
    EXPECT_THAT(rewound, IsEmpty());
    b->completed = true;
    Step(2);
    EXPECT_TRUE(rewind->HasEnded());
    EXPECT_THAT(rewound, ElementsAre("C", "A"));
}

TEST_F(Prediction, ThePlayQueueHoldsMessagesWhileAChoiceIsShownUntilThePlayerResigns) {
    EXPECT_THAT([] { PredictPlayQueue(); }, Fails("Could not find FlavoredSelectionNodeCommandFactory"));
    Add<FlavoredSelectionNodeCommandFactory>();
    PredictPlayQueue queue;
    // A new queue blocks at first and opens only after some steps without a choice.
    EXPECT_TRUE(queue.Blocking());
    Step(3);
    EXPECT_FALSE(queue.Blocking());

    Open("SelectionWithTargetsRequired", R"({"gameID":#9,"counter":4,"targetMap":{#1:[]},"targetType":"Play"})");
    Step();
    EXPECT_TRUE(queue.Blocking());
    // A bare resignation does not release the queue; the same message inside a SequenceMessage
    // does.
    const auto resigned = std::make_shared<net::ResignedFromGame>();
    queue.Enqueue(resigned);
    EXPECT_TRUE(queue.Blocking());
    // The error starts with a failing code, so success shows that Enqueue wrote to it.
    core::ErrorInfo error(7);
    queue.Enqueue(std::make_shared<net::SequenceMessage>(std::nullopt, resigned), error);
    EXPECT_TRUE(error.Succeeded());
    EXPECT_FALSE(queue.Blocking());
    selection->EndOffer();
    // The same kind of choice that blocked before no longer does after the resignation.
    Open("SelectionWithTargetsRequired", R"({"gameID":#9,"counter":5,"targetMap":{#1:[]},"targetType":"Play"})");
    Step(3);
    EXPECT_FALSE(queue.Blocking());
}

}  // namespace
}  // namespace kvr::match
