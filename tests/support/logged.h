#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"

/// What the engine's log has heard during the running test. An error or exception that the test does not take fails it.
namespace kvr::testing::Logged {

/// Takes the entries, of any type, whose text contains `text`, and answers how many there were:
///
///     EXPECT_EQ(Logged::Take("Could not find Door"), 1);
int Take(std::string_view text);

/// Takes every entry so far.
std::vector<engine::LogEntry> TakeAll();

/// Called around each test.
void Begin();
void End();

}  // namespace kvr::testing::Logged
