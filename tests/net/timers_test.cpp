/*
 * Feeds timer messages to a session whose clock the test sets, and checks the milliseconds that a
 * timer then shows. The constructor creates timer 1 and keeps a pointer to it, so later changes, a
 * reset and the end of the session are seen through that one object. While the timer runs, a
 * reading is the value at the last change plus the elapsed time multiplied by rate / 1000.
 */
#include "net/timers/timers.h"

#include "support/core/thrown.h"
#include "support/logged.h"
#include "support/net/session_test.h"

namespace kvr::net {
namespace {

using namespace kvr::testing;

class ServerTimers : public SessionTest {
protected:
    static constexpr const char* minute = R"({"newTimer":{"id":#1,"changeRate":-1000,"initialDuration":60000,
        "lastModified":10000,"events":[{"name":"warn","remainingTime":5}]}})";

    ServerTimers() {
        timers->SetSource(std::make_shared<HeskTimersSource>(provider));
        Connect();
        Receive("CreateTimer", minute);
        timer = timers->All().at(core::TimerID(GuidText(1)));
    }

    std::int64_t readAt(std::int64_t serverTime) {
        session->now = HeskTime(serverTime);
        Step();
        return timer->Current().count();
    }

    engine::Ref<Timers> timers = Add<Timers>();
    std::shared_ptr<Timer> timer;
};

TEST_F(ServerTimers, CountOnTheServersClockAndCarryOnAcrossChanges) {
    // Counts from lastModified: 60000 - (25000 - 10000) = 45000.
    EXPECT_EQ(readAt(25'000), 45'000);
    Receive("SetRate", R"({"id":#1,"rate":0,"timestamp":30000})");
    EXPECT_EQ(readAt(50'000), 0);
    EXPECT_TRUE(timer->Paused());
    Receive("SetRate", R"({"id":#1,"rate":-500,"timestamp":100000})");
    // The pause at 30000 kept 40000, though the timer read 0 meanwhile. One millisecond at half
    // speed leaves 39999.5, read as 39999.
    EXPECT_EQ(readAt(100'001), 39'999);
    Receive("AddDuration", R"({"id":#1,"additionalTime":5000})");
    // 40000 + 5000 - 100000 / 2 = -5000: the count runs on below zero.
    EXPECT_EQ(readAt(200'000), -5000);
}

TEST_F(ServerTimers, APositiveRateIsWarnedOfEachTimeItIsSetAndStillCountsUp) {
    Receive("SetRate", R"({"id":#1,"rate":1000,"timestamp":10000})");
    Receive("SetRate", R"({"id":#1,"rate":1000,"timestamp":20000})");
    Receive("AddDuration", R"({"id":#1,"additionalTime":1000})");
    EXPECT_EQ(Logged::Take("attempted to set a positive rate (1000). This is not implemented."), 2);
    // 60000 + 10000 + 10000 + 1000: setting the same rate again keeps the time counted so far.
    EXPECT_EQ(readAt(30'000), 81'000);
}

TEST_F(ServerTimers, ASecondCreationResetsTheSameTimer) {
    Receive("ChangeTimerEvent", R"({"id":#1,"name":"warn","remainingTime":9})");
    EXPECT_EQ(timer->GetEvent("warn"), 9);
    Receive("CreateTimer", minute);
    EXPECT_EQ(Logged::Take("CreateTimer received for existing timer"), 1);
    EXPECT_EQ(timer->GetEvent("warn"), 5);
}

TEST_F(ServerTimers, UnknownIdsAndAbsurdNumbersChangeNothing) {
    const std::uint64_t version = timers->Version();
    Receive("DeleteTimer", R"({"id":#2})");
    Receive("SetRate", R"({"id":#1,"rate":-1,"timestamp":-9223372036854775808})");
    Receive("AddDuration", R"({"id":#1,"additionalTime":9223372036854775807})");
    EXPECT_EQ(Logged::Take("out of range"), 2);
    EXPECT_EQ(timers->Version(), version);
    EXPECT_EQ(readAt(10'000), 60'000);
}

TEST_F(ServerTimers, EndWithTheirSessionThoughAViewMayStillReadOne) {
    readAt(20'000);
    Disconnect();
    EXPECT_THAT([&] { timers->All(); }, Fails("Timers not Initialized"));
    // The clock has moved on by 10 seconds, but the timer stays at its last reading instead of
    // going down to 40000.
    EXPECT_EQ(readAt(30'000), 50'000);
    Connect();
    EXPECT_TRUE(timers->All().empty());
}

}  // namespace
}  // namespace kvr::net
