#pragma once

#include "support/commands/command_test.h"

namespace kvr::testing {

/// An engine with the command runners and the types up to the match library, before the start-up scan, so that a
/// test can register its own commands first.
class MatchTest : public CommandTest {
public:
    MatchTest();

    /// The start-up scan, which builds the command tables.
    static void Scan();
};

}  // namespace kvr::testing
