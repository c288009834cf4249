#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/time/unix_time_util.h"

namespace kvr::core {

/// The date as a language writes it in figures, with the whole year: "01.01.1970" for "de-DE".
std::string ToShortDateString(DateTime date, const std::string& languageTag);

// A moment in Unix milliseconds, shown on the local zone's clock (the engine's). None outside the years 1 to 9999.

/// The time of day as a language writes it briefly: "3:05 PM" for "en-US".
std::optional<std::string> ToLocalShortTimeString(std::int64_t unixMilliseconds, const std::string& languageTag);
/// The date in figures and the time of day: "1/2/2024, 3:05:09 PM" for "en-US".
std::optional<std::string> ToLocalDateTimeString(std::int64_t unixMilliseconds, const std::string& languageTag);

}  // namespace kvr::core
