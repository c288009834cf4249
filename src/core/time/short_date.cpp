#include "core/time/short_date.h"

#include <unicode/smpdtfmt.h>

#include <memory>

#include "engine/base/exceptions.h"

namespace kvr::core {

std::string ToShortDateString(DateTime date, const std::string& languageTag) {
    const std::unique_ptr<icu::DateFormat> anyFormat(icu::DateFormat::createDateInstance(
        icu::DateFormat::kShort, icu::Locale::createCanonical(languageTag.c_str())));
    auto* format = dynamic_cast<icu::SimpleDateFormat*>(anyFormat.get());
    if (!format) throw engine::ArgumentException("There is no date format for \"" + languageTag + "\".");

    icu::UnicodeString pattern;
    format->applyPattern(format->toPattern(pattern).findAndReplace(u"yy", u"y"));
    format->setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString text;
    format->format(static_cast<UDate>(UnixTimeUtil::ToUnixTimeMilliseconds(date)), text);
    std::string utf8;
    return text.toUTF8String(utf8);
}

}  // namespace kvr::core
