/*
 * Does calendar work and checked arithmetic on a millisecond count, and reads and writes that
 * count as a plain integer. Calendar parts come from the UTC date and the time since its midnight,
 * while sums and differences work on the raw number.
 */
#include "net/session/hesk_time.h"

#include <fmt/core.h>

#include "core/text/locale_rules.h"
#include "engine/time/time.h"

namespace kvr::net {

using namespace std::chrono;

namespace {

[[noreturn]] void throwOverflow() {
    throw engine::OverflowException("The time is out of range.");
}

}  // namespace

core::DateTime HeskTime::AsLocalTime() const {
    const core::DateTime utc = AsUtcTime();
    // The zone offset is the one for this moment, not for the present, so it can differ between
    // two times.
    return utc + milliseconds(engine::Time::ZoneOffsetMilliseconds(timestamp));
}

HeskTime HeskTime::AddMonths(int count) const {
    const year_month_day moved = date() + months(count);
    // Adding months keeps the day number, so 31 January 2024 plus one month gives 31 February,
    // which is not a valid date and becomes 29 February. The time of day is added back unchanged.
    const sys_days day = moved.ok() ? sys_days(moved) : sys_days(moved.year() / moved.month() / last);
    return HeskTime() + day.time_since_epoch() + timeOfDay();
}

HeskTime HeskTime::operator+(milliseconds span) const {
    HeskTime sum;
    // The builtin reports overflow instead of leaving it undefined, as plain signed addition
    // would.
    if (__builtin_add_overflow(timestamp, span.count(), &sum.timestamp)) throwOverflow();
    return sum;
}

HeskTime HeskTime::operator-(milliseconds span) const {
    HeskTime difference;
    if (__builtin_sub_overflow(timestamp, span.count(), &difference.timestamp)) throwOverflow();
    return difference;
}

milliseconds HeskTime::operator-(HeskTime earlier) const {
    // Borrows the checked subtraction above, so a difference beyond 64 bits throws too.
    return milliseconds((*this - milliseconds(earlier.timestamp)).timestamp);
}

std::string HeskTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(), Minute(),
                       timeOfDay() / seconds(1) % 60);
}

std::string HeskTime::ToString(std::string_view format, const std::string& languageTag) const {
    return core::LocaleRules::FormatPatternOnGmtClock(timestamp, format, languageTag);
}

milliseconds HeskTime::timeOfDay() const {
    // The date is rounded down, so this is not negative even before 1970: timestamp -1 falls on
    // 1969-12-31 and gives 23:59:59.999.
    return floor<milliseconds>(AsUtcTime() - sys_days(date()));
}

bool HeskTimeAnalyzer::Analyze(KvrModelAnalyzer& analyzer, MorePeekableStream& tokens, const engine::TypeInfo&,
                               void* target) const {
    *static_cast<HeskTime*>(target) = HeskTime(analyzer.Consume<std::int64_t>(tokens));
    return true;
}

bool HeskTimeTokenizer::Tokenize(KvrModelWalker&, TokenWriter& tokens, const engine::TypeInfo&,
                                 const void* value) const {
    tokens.Integer(static_cast<const HeskTime*>(value)->Timestamp());
    return true;
}

}  // namespace kvr::net
