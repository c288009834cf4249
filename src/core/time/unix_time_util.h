#pragma once

#include <chrono>
#include <cstdint>

namespace kvr::core {

/// A reading of a wall clock, in units of 100 ns from the start of 1970. It does not know its zone.
using DateTime = std::chrono::sys_time<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>;

/// No zone is converted: a local time gives the local clock's count.
namespace UnixTimeUtil {

inline constexpr DateTime EPOCH;

/// Both are cut toward zero.
std::int64_t ToUnixTimeSeconds(DateTime dateTime);
std::int64_t ToUnixTimeMilliseconds(DateTime dateTime);
/// Throws `ArgumentOutOfRangeException` outside the years 1 to 9999.
DateTime DateTimeFromMilliseconds(std::int64_t unixTime);
/// January 1970 is month 1.
int ConvertMonthsToUnix(DateTime dateTime);

}  // namespace UnixTimeUtil
}  // namespace kvr::core
