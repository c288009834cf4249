/*
 * Gathers log entries between `Begin` and `End`, while tests take out those they expect; what is
 * left at the end decides whether the test fails. One mutex guards the list, since entries may
 * come from several threads.
 */
#include "support/logged.h"

#include <gtest/gtest.h>

#include <mutex>

namespace kvr::testing::Logged {
namespace {

struct Heard {
    std::mutex mutex;
    std::vector<engine::LogEntry> entries;
    engine::Subscription subscription;
};

Heard& heard() {
    static Heard only;
    return only;
}

}  // namespace

int Take(std::string_view text) {
    std::scoped_lock lock(heard().mutex);
    return static_cast<int>(std::erase_if(
        heard().entries, [&](const engine::LogEntry& entry) { return entry.text.find(text) != std::string::npos; }));
}

std::vector<engine::LogEntry> TakeAll() {
    std::scoped_lock lock(heard().mutex);
    return std::exchange(heard().entries, {});
}

void Begin() {
    engine::Log::SetPrinting(false);
    heard().subscription = engine::Log::Subscribe([](const engine::LogEntry& entry) {
        std::scoped_lock lock(heard().mutex);
        heard().entries.push_back(entry);
    });
}

void End() {
    // Unsubscribes first, so that the failures reported below cannot add entries. `TakeAll` also
    // empties the list for the next test.
    heard().subscription.Reset();
    for (const engine::LogEntry& entry : TakeAll()) {
        // Plain messages and warnings may be left over; the other types fail the test.
        if (entry.type == engine::LogType::Log || entry.type == engine::LogType::Warning) continue;
        ADD_FAILURE() << "Unexpected log entry: " << entry.text << "\n" << entry.stack;
    }
}

}  // namespace kvr::testing::Logged
