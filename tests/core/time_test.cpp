/*
 * Checks the texts that moments and dates are shown as, by locale and by zone. The hand clock's
 * second argument is the zone's offset in milliseconds, and the local texts depend on it, so a
 * test sets the clock before it asks for them.
 */
#include "engine/time/time.h"
#include "core/time/short_date.h"
#include "support/engine_test.h"

namespace kvr::core {
namespace {

class LocalTimeText : public testing::EngineTest {};

TEST_F(LocalTimeText, ShowsTheLocalZonesClock) {
    constexpr std::int64_t twoHours = 2 * 3600 * 1000;
    engine::Time::UseHandClock(1'700'000'000'000, twoHours);
    // 2024-01-02 13:05:09.5 UTC, which the zone two hours east reads as 15:05.
    constexpr std::int64_t moment = 1'704'200'709'500;
    EXPECT_EQ(ToLocalShortTimeString(moment, "de-DE"), "15:05");
    EXPECT_EQ(ToLocalDateTimeString(moment, "de-DE"), "02.01.2024, 15:05:09");

    // The zone now lies two hours west, so 13:05 UTC reads 11:05 and moment 0 falls on the last
    // evening of 1969.
    engine::Time::UseHandClock(1'700'000'000'000, -twoHours);
    EXPECT_EQ(ToLocalShortTimeString(moment, "de-DE"), "11:05");
    EXPECT_EQ(ToLocalDateTimeString(0, "de-DE"), "31.12.1969, 22:00:00");
}

TEST_F(LocalTimeText, ADateGivesItsYearInFull) {
    const DateTime date = UnixTimeUtil::DateTimeFromMilliseconds(1'704'200'709'500);
    EXPECT_EQ(ToShortDateString(date, "en-US"), "1/2/2024");
    EXPECT_EQ(ToShortDateString(date, "de-DE"), "02.01.2024");
}

TEST_F(LocalTimeText, GivesNoTextBeyondTheCalendar) {
    // The first millisecond of the year 10000. The loop also takes the last one before the year 1
    // and both ends of the integer range.
    constexpr std::int64_t yearTenThousand = 253'402'300'800'000;
    for (const std::int64_t moment : {yearTenThousand, -62'135'596'800'001, INT64_MAX, INT64_MIN}) {
        EXPECT_EQ(ToLocalShortTimeString(moment, "en-US"), std::nullopt) << moment;
        EXPECT_EQ(ToLocalDateTimeString(moment, "en-US"), std::nullopt) << moment;
    }
    // Within the calendar in UTC, past its end on the local clock.
    engine::Time::UseHandClock(1'700'000'000'000, 3600 * 1000);
    EXPECT_EQ(ToLocalShortTimeString(yearTenThousand - 1, "de-DE"), std::nullopt);
}

}  // namespace
}  // namespace kvr::core
