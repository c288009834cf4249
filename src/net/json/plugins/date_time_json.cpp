/*
 * Reads dates from text or Unix milliseconds and writes them as milliseconds. Text is parsed in
 * stages with one pointer, which turns null at the first stage that fails and otherwise must
 * finish at the end of the text.
 */
#include "net/json/plugins/date_time_json.h"

#include <ctime>

#include "core/time/unix_time_util.h"

namespace kvr::net {
namespace {

using core::DateTime;
using engine::TypeInfo;
using engine::TypeOf;

/// Takes a point and its digits, if they come next.
DateTime::duration takeFraction(const char*& rest) {
    DateTime::duration fraction{};
    if (*rest != '.') return fraction;
    // `place` is the worth of the current digit: for .25 it is 100 ms and then 10 ms, which gives
    // 250 ms. Digits finer than the clock's tick add nothing.
    DateTime::duration place = std::chrono::seconds(1);
    for (++rest; *rest >= '0' && *rest <= '9'; ++rest) fraction += (place /= 10) * (*rest - '0');
    return fraction;
}

DateTime parseIso8601(const std::string& text) {
    std::tm fields{};
    DateTime::duration fraction{};
    const char* rest = strptime(text.c_str(), "%Y-%m-%d", &fields);
    if (rest && (*rest == 'T' || *rest == ' ')) rest = strptime(rest + 1, "%H:%M:%S", &fields);
    if (rest) fraction = takeFraction(rest);
    if (rest && *rest) rest = strptime(rest, "%z", &fields);

    using namespace std::chrono;
    // `strptime` accepts a day such as February 30, which `ok` then refuses.
    const year_month_day date = year(fields.tm_year + 1900) / (fields.tm_mon + 1) / fields.tm_mday;
    if (rest != text.c_str() + text.size() || !date.ok()) throw engine::FormatException("\"" + text + "\" is no date.");
    // `tm_gmtoff` is the zone's distance from UTC in seconds, so 12:00:00+0200 loses 7200 seconds
    // and becomes 10:00 UTC. Without a zone it stays 0.
    return sys_days(date) + hours(fields.tm_hour) + minutes(fields.tm_min) + seconds(fields.tm_sec - fields.tm_gmtoff) +
           fraction;
}

}  // namespace

DateTimeAnalyzer::DateTimeAnalyzer() : KvrTypeAnalyzer({&TypeOf<DateTime>()}) {}

bool DateTimeAnalyzer::Analyze(KvrModelAnalyzer& analyzer, MorePeekableStream& tokens, const TypeInfo&,
                               void* target) const {
    // A null stays untaken, for the codec to handle.
    if (tokens.Peek().IsNull()) return false;
    *static_cast<DateTime*>(target) =
        tokens.Peek().TryText() ? parseIso8601(tokens.Pop().Text())
                                : core::UnixTimeUtil::DateTimeFromMilliseconds(analyzer.Consume<std::int64_t>(tokens));
    return true;
}

DateTimeTokenizer::DateTimeTokenizer() : KvrTypeTokenizer({&TypeOf<DateTime>()}) {}

bool DateTimeTokenizer::Tokenize(KvrModelWalker&, TokenWriter& tokens, const TypeInfo&, const void* value) const {
    tokens.Integer(core::UnixTimeUtil::ToUnixTimeMilliseconds(*static_cast<const DateTime*>(value)));
    return true;
}

}  // namespace kvr::net
