/*
 * Converts between calendar readings and counts from 1970, using chrono arithmetic without any
 * zone.
 */
#include "core/time/unix_time_util.h"

#include "engine/base/exceptions.h"

namespace kvr::core::UnixTimeUtil {

using namespace std::chrono;

std::int64_t ToUnixTimeSeconds(DateTime dateTime) {
    return duration_cast<seconds>(dateTime - EPOCH).count();
}

std::int64_t ToUnixTimeMilliseconds(DateTime dateTime) {
    return duration_cast<milliseconds>(dateTime - EPOCH).count();
}

DateTime DateTimeFromMilliseconds(std::int64_t unixTime) {
    const sys_time<milliseconds> moment{milliseconds(unixTime)};
    // Checked while still in milliseconds, since turning a huge count into 100 ns units could
    // overflow.
    if (moment < sys_days(1y / January / 1) || moment >= sys_days(10000y / January / 1)) {
        throw engine::ArgumentOutOfRangeException("The time lies outside the calendar.");
    }
    return moment;
}

int ConvertMonthsToUnix(DateTime dateTime) {
    // `floor` keeps moments before 1970 on their own day, so the last tick of 1969 gives month 0.
    const year_month_day date = floor<days>(dateTime);
    // March 1971 is 14 months on, giving 15.
    return static_cast<int>((date.year() / date.month() - 1970y / January).count()) + 1;
}

}  // namespace kvr::core::UnixTimeUtil
