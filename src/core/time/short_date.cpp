#include "core/time/short_date.h"

#include <unicode/smpdtfmt.h>

#include <memory>

#include "engine/base/exceptions.h"
#include "engine/time/time.h"

namespace kvr::core {
namespace {

icu::Locale LocaleOf(const std::string& languageTag) {
    return icu::Locale::createCanonical(languageTag.c_str());
}

/// Formats on the GMT clock, so that a time already moved to the local wall clock is not moved again.
std::string FormatWallClock(icu::DateFormat* anyFormat, std::int64_t wallMilliseconds, const std::string& languageTag,
                            bool wholeYear) {
    const std::unique_ptr<icu::DateFormat> owner(anyFormat);
    auto* format = dynamic_cast<icu::SimpleDateFormat*>(anyFormat);
    if (!format) throw engine::ArgumentException("There is no date format for \"" + languageTag + "\".");

    if (wholeYear) {
        icu::UnicodeString pattern;
        format->applyPattern(format->toPattern(pattern).findAndReplace(u"yy", u"y"));
    }
    format->setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString text;
    format->format(static_cast<UDate>(wallMilliseconds), text);
    std::string utf8;
    return text.toUTF8String(utf8);
}

/// The local wall clock's reading of a moment, when the calendar holds it.
std::optional<std::int64_t> LocalWallClock(std::int64_t unixMilliseconds) {
    try {
        UnixTimeUtil::DateTimeFromMilliseconds(unixMilliseconds);
        const std::int64_t local = unixMilliseconds + engine::Time::ZoneOffsetMilliseconds(unixMilliseconds);
        return UnixTimeUtil::ToUnixTimeMilliseconds(UnixTimeUtil::DateTimeFromMilliseconds(local));
    } catch (const engine::ArgumentOutOfRangeException&) {
        return std::nullopt;
    }
}

}  // namespace

std::string ToShortDateString(DateTime date, const std::string& languageTag) {
    return FormatWallClock(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, LocaleOf(languageTag)),
                           UnixTimeUtil::ToUnixTimeMilliseconds(date), languageTag, true);
}

std::optional<std::string> ToLocalShortTimeString(std::int64_t unixMilliseconds, const std::string& languageTag) {
    const auto wallClock = LocalWallClock(unixMilliseconds);
    if (!wallClock) return std::nullopt;
    return FormatWallClock(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, LocaleOf(languageTag)),
                           *wallClock, languageTag, false);
}

std::optional<std::string> ToLocalDateTimeString(std::int64_t unixMilliseconds, const std::string& languageTag) {
    const auto wallClock = LocalWallClock(unixMilliseconds);
    if (!wallClock) return std::nullopt;
    return FormatWallClock(icu::DateFormat::createDateTimeInstance(icu::DateFormat::kShort, icu::DateFormat::kMedium,
                                                                   LocaleOf(languageTag)),
                           *wallClock, languageTag, true);
}

}  // namespace kvr::core
