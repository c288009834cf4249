/*
 * Formats moments for display by shifting them to local time first and then formatting on a GMT
 * clock, so the zone is applied just once. The plain date skips the shift, as its reading is taken
 * as it stands. The range check's exception becomes an empty result for the local forms.
 */
#include "core/time/short_date.h"

#include "core/text/locale_rules.h"
#include "engine/base/exceptions.h"
#include "engine/time/time.h"

namespace kvr::core {
namespace {

using LocaleRules::DateStyle;

/// The local wall clock's reading of a moment, when the calendar holds it.
std::optional<std::int64_t> LocalWallClock(std::int64_t unixMilliseconds) {
    try {
        // Called only for its range check, before the zone is asked about the moment.
        UnixTimeUtil::DateTimeFromMilliseconds(unixMilliseconds);
        const std::int64_t local = unixMilliseconds + engine::Time::ZoneOffsetMilliseconds(unixMilliseconds);
        // The shift can leave the calendar too: at one hour east, the last hour of 9999 in GMT
        // falls into year 10000.
        return UnixTimeUtil::ToUnixTimeMilliseconds(UnixTimeUtil::DateTimeFromMilliseconds(local));
    } catch (const engine::ArgumentOutOfRangeException&) {
        return std::nullopt;
    }
}

}  // namespace

std::string ToShortDateString(DateTime date, const std::string& languageTag) {
    return LocaleRules::FormatOnGmtClock(UnixTimeUtil::ToUnixTimeMilliseconds(date), DateStyle::Short, DateStyle::None,
                                         languageTag, true);
}

std::optional<std::string> ToLocalShortTimeString(std::int64_t unixMilliseconds, const std::string& languageTag) {
    const auto wallClock = LocalWallClock(unixMilliseconds);
    if (!wallClock) return std::nullopt;
    return LocaleRules::FormatOnGmtClock(*wallClock, DateStyle::None, DateStyle::Short, languageTag, false);
}

std::optional<std::string> ToLocalDateTimeString(std::int64_t unixMilliseconds, const std::string& languageTag) {
    const auto wallClock = LocalWallClock(unixMilliseconds);
    if (!wallClock) return std::nullopt;
    return LocaleRules::FormatOnGmtClock(*wallClock, DateStyle::Short, DateStyle::Medium, languageTag, true);
}

}  // namespace kvr::core
