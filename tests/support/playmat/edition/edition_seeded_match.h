#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/playmat/edition/edition_playmat_test.h"

namespace kvr::testing {

/// What happens to one seeded match besides its play.
struct EditionMatchPlan {
    /// The connection breaks as the player gives that answer, at once or, with `cutBytes`, that far into the next
    /// frame that the server writes.
    std::optional<int> cutAtAnswer;
    std::optional<std::size_t> cutBytes;
    /// After the cut the server takes each reconnect and cuts it before it answers, until the client gives the match
    /// up and reloads it.
    bool reload = false;
    /// A numbered frame that is not JSON and a loose move of an entity that nobody knows come between two elements.
    bool foreignFrames = false;
    int turns = 3;
};

/// The plan of a seed: cuts, reloads and foreign frames for some seeds, the cut points drawn from the seed.
EditionMatchPlan PlanOf(int seed);

/// The outcome of one seeded match, for the test to judge.
struct EditionMatchRun {
    bool ended = false;
    std::vector<std::string> failures;
    int checked = 0;
    int answers = 0;
    /// Choices made by dragging a piece onto the discard pile, and drags let go beside it, which choose nothing.
    int drags = 0;
    int misses = 0;
    int passes = 0;
    /// Taps and drags that the board did not take, so that the player tried again.
    int retries = 0;
    int reloads = 0;
};

/// Plays a whole match of the fixture edition as a seeded player on the board: it taps the pieces that the board
/// offers, or drags them onto the discard pile, and the prompt bar's button, where the probe shows them, once the
/// screen is still. The first drag of a match, and some later ones, are let go beside the pile, and must choose
/// nothing and leave the piece where it was. The mirror is
/// checked after every element; at the results the board must show the server's last state and scores; the player
/// then goes on to the menus.
EditionMatchRun PlaySeededMatch(EditionPlaymatTest& test, int seed, const EditionMatchPlan& plan);

}  // namespace kvr::testing
