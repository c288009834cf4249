/*
 * One thread raises sequences while another keeps subscribing to the same event and dropping the
 * subscription, and a listener that stays must hear every sequence.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "match/commands/message_commands.h"
#include "match/pipeline/sequence_queue.h"
#include "support/match/consumer_test.h"

namespace kvr::match {
namespace {

using namespace kvr::testing;

class SequenceQueueThreads : public ConsumerTest {
protected:
    std::shared_ptr<SequenceQueue> sequences =
        std::make_shared<SequenceQueue>(std::make_shared<SequenceCommandFactory>(std::make_shared<SequenceCommands>(),
                                                                                 std::make_shared<MessageCommands>()),
                                        queue, std::make_shared<TempraRules>(), std::vector<const engine::TypeInfo*>{});
};

TEST_F(SequenceQueueThreads, ListenersComeAndGoOnAnotherThreadWhileSequencesAreRaised) {
    // Both numbers are minimums: the loop goes on until the slower side has reached its own, so
    // more than 2000 sequences may be raised.
    constexpr int Sequences = 2000, Rounds = 2000;
    std::atomic<int> heardHere = 0, heardThere = 0, rounds = 0;
    const engine::Subscription kept =
        sequences->SequenceGenerated.Subscribe([&](const SequenceElement&) { ++heardHere; });
    // The thread uses the counters by reference and is declared after them. If an assertion leaves
    // the test early, the jthread is destroyed first, which stops and joins it while they still
    // exist.
    std::jthread other([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            // The subscription ends with each pass of the loop, so joining and leaving keep
            // overlapping with the raising.
            const engine::Subscription passing =
                sequences->SequenceGenerated.Subscribe([&](const SequenceElement&) { ++heardThere; });
            ++rounds;
        }
    });
    while (rounds == 0) std::this_thread::yield();

    int raised = 0;
    core::ErrorInfo error;
    // Each played command ends in its first step, so the queue never blocks the next sequence.
    while (raised < Sequences || rounds < Rounds) {
        sequences->Enqueue(loose(introduction("passing")), error);
        ASSERT_TRUE(error.Succeeded());
        ++raised;
    }
    other.request_stop();
    other.join();
    EXPECT_EQ(heardHere, raised) << "a listener that stays hears every sequence while others come and go";
}

}  // namespace
}  // namespace kvr::match
