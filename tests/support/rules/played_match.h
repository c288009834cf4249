#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/rules/rules_test.h"

namespace kvr::testing {

/// A whole small match of the test edition: seat 0 is a person who answers by a fixed rule, but lets one timer run
/// out; seat 1 is automated. It moves and shuffles cards, offers target and custom choices with costs, reacts with
/// `When`, `WhenOnce` and `Until`, publishes a trigger phase, asks both seats at once, takes a snapshot and ends.
class PlayedMatch {
public:
    /// Records every dispatch and save of the match into `log`.
    PlayedMatch(int seed, std::vector<std::string>& log);

    /// Starts the match; the engine's frames then play it.
    void Start();
    bool Ended() const { return match->resultsShown > 0; }

    std::shared_ptr<TestMatch> match;
    /// The snapshot that the match took.
    std::shared_ptr<net::SerializedGameState> snapshot;
    int actions = 0;
    int messages = 0;

private:
    rules::ActionPtr script();

    std::vector<std::string>& log;
    int offersToSeatZero = 0;
};

/// The log with every id replaced by the number of its first appearance.
std::vector<std::string> WithNumberedIDs(const std::vector<std::string>& log);

}  // namespace kvr::testing
