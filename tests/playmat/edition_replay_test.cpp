#include <gtest/gtest.h>

#include "support/playmat/edition/edition_replay.h"

namespace kvr::testing {
namespace {

/// The benchmarks' replays, each once: a change of the match, the board or the replay that leads one astray fails
/// here rather than only in a benchmark run.
TEST(EditionReplayTest, EachBenchmarkedMatchReplaysAsItWasRecorded) {
    struct Row {
        int turns;
        bool board;
    };
    for (const auto& [turns, board] : {Row{15, true}, Row{30, true}, Row{15, false}}) {
        const std::string name = std::to_string(turns) + (board ? " turns on the board" : " turns without it");
        EditionReplayTable table(turns);
        const EditionRecording recording = RecordEditionMatch(table, 41);
        const EditionReplay run = ReplayEditionMatch(table, recording, board);
        EXPECT_EQ(run.error, "") << name;
        EXPECT_EQ(run.messages, std::ssize(recording.Bodies())) << name;
    }
}

}  // namespace
}  // namespace kvr::testing
